/*
 * Path and name rules for the remote folder. These functions join folder and name, derive backup
 * and rename names around the ".hlx" extension (compared without regard to case), filter listed
 * names, format sizes, and read the port box as a clamped integer.
 */
#include "ftp/FtpPaths.h"

#include <algorithm>
#include <cctype>

namespace hl::ftp {

namespace {

constexpr std::string_view kExtension = ".hlx";

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::string TrimFolder(std::string_view folder) {
    // Only one separator is removed: "a//" becomes "a/".
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string RemotePath(std::string_view folder, std::string_view name) {
    // An empty folder gives "/x" for name "x".
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

std::string BackupPath(std::string_view path) {
    // A dot in a folder name is not an extension: only the last component counts.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string result(path);
    // "/db/data.HLX" gives "/db/data_old.hlx", with the extension now in lower case.
    // "/a.hlx/notes" gives "/a.hlx/notes_old".
    if (EndsWithNoCase(name, kExtension))
        result.replace(result.size() - kExtension.size(), kExtension.size(), "_old.hlx");
    else
        result += "_old";
    return result;
}

std::string RenameTarget(std::string_view entered) {
    std::string name(entered);
    // "my db" becomes "my_db.hlx"; "x.HLX" stays as it is.
    std::replace(name.begin(), name.end(), ' ', '_');
    if (!EndsWithNoCase(name, kExtension))
        name += kExtension;
    return name;
}

bool IsDatabaseName(std::string_view name) {
    // A bare ".hlx" is not a database name: at least one character must come before the extension.
    return name.size() > kExtension.size() && EndsWithNoCase(name, kExtension);
}

std::string SizeText(std::uint64_t size) {
    // Integer division truncates: 1023 gives "1023 B", 1024 and 2047 both give "1 Kb".
    if (size > 1023)
        return std::to_string(size / 1024) + " Kb";
    return std::to_string(size) + " B";
}

} // namespace hl::ftp

namespace hl::ftp {

int PortFromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Digits stop growing the value at 2147483648, so long input cannot overflow. A minus sign
    // then yields at least -2147483648, and a positive result is capped at 2147483647. "
    // -99999999999" gives -2147483648, and "+80x" gives 80.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 2147483648LL);
    value = negative ? -value : std::min<long long>(value, 2147483647LL);
    return static_cast<int>(value);
}

} // namespace hl::ftp
