/*
 * Turns the body of an FTP directory listing, in MLSD form or Unix-style LIST form, into
 * RemoteFile records for plain files only. Both parsers split the body with Lines, read each
 * entry's type, size and modification time, and keep an entry only when UsableName accepts its
 * name. Times are UTC calendar fields turned into seconds since 1970 by UtcTime. ParseList also
 * takes the current time, to give a year to entries that show only a time of day.
 */
#include "ftp/ListingParser.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace hl::ftp {

namespace {

// Splits on '\n' and drops one trailing '\r' per line, so both line endings work. Empty lines are
// skipped, and a last line without a newline is kept. Example: "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view body) {
    std::vector<std::string_view> lines;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        body.remove_prefix(end + 1);
    }
    return lines;
}

// A name the server lists that a later command can use as it stands: a control character could
// end or change that command, a slash names something outside the folder.
bool UsableName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/')
            return false;
    return true;
}

// Succeeds only when the whole text is one base-10 number that fits T, so "", "12x" and
// out-of-range values fail. A partly read text such as "12x" may still have written 12 into value.
template <typename T> bool Number(std::string_view text, T& value) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// UTC calendar fields to seconds since 1970 (days from civil, proleptic Gregorian).
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
    // Moving January and February to the end of the previous year puts any leap day last, so the
    // day of the year needs no leap test. Example: year 1970, month 1, day 1 becomes year 1969,
    // era 4, yoe 369, doy 306 and doe 135080. Then 4*146097+135080-719468 gives 0 days.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    return static_cast<std::time_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

// Reads only the first fourteen characters as YYYYMMDDHHMMSS, so any fraction after them is
// ignored. Shorter or non-numeric text gives 0.
std::time_t MlsdTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 14 || !Number(text.substr(0, 4), year) || !Number(text.substr(4, 2), month) ||
        !Number(text.substr(6, 2), day) || !Number(text.substr(8, 2), hour) ||
        !Number(text.substr(10, 2), minute) || !Number(text.substr(12, 2), second))
        return 0;
    return UtcTime(year, month, day, hour, minute, second);
}

} // namespace

std::vector<RemoteFile> ParseMlsd(std::string_view body) {
    std::vector<RemoteFile> files;
    for (std::string_view line : Lines(body)) {
        // The facts end at the first space and the name is everything after it, so a name may hold
        // spaces. A line with no name is skipped.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || space + 1 >= line.size())
            continue;
        std::string_view facts = line.substr(0, space);
        RemoteFile file;
        file.name = std::string(line.substr(space + 1));
        bool isFile = false;
        while (!facts.empty()) {
            const std::size_t semi = facts.find(';');
            const std::string_view fact = facts.substr(0, semi);
            // Drops the fact and its ';', or all that is left when no ';' follows. Facts without
            // '=' are ignored.
            facts.remove_prefix(semi == std::string_view::npos ? facts.size() : semi + 1);
            const std::size_t eq = fact.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string_view key = fact.substr(0, eq);
            const std::string_view value = fact.substr(eq + 1);
            // Keys and the type value are compared without case. Any type other than file, such as
            // dir, marks the entry as not a file.
            if (EqualNoCase(key, "type"))
                isFile = EqualNoCase(value, "file");
            else if (EqualNoCase(key, "size"))
                Number(value, file.size);
            else if (EqualNoCase(key, "modify"))
                file.modified = MlsdTime(value);
        }
        if (isFile && UsableName(file.name))
            files.push_back(std::move(file));
    }
    return files;
}

std::vector<RemoteFile> ParseList(std::string_view body, std::time_t now) {
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    std::tm today{};
    gmtime_r(&now, &today);
    std::vector<RemoteFile> files;
    for (std::string_view line : Lines(body)) {
        // Lines never yields an empty line, so front() is valid. Only a leading '-' marks a plain
        // file in this listing form.
        if (line.front() != '-')
            continue; // folders, links and the "total" line
        // Eight fields, then the name, which may hold spaces.
        std::array<std::string_view, 8> fields;
        std::string_view rest = line;
        bool complete = true;
        for (std::string_view& field : fields) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) {
                complete = false;
                break;
            }
            rest.remove_prefix(start);
            const std::size_t end = rest.find(' ');
            field = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
        // rest now starts at the space after the eighth field. That one space is dropped, and any
        // further leading spaces stay part of the name. A line with fewer than eight fields or no
        // name is skipped.
        if (!complete || rest.size() < 2)
            continue;
        RemoteFile file;
        file.name = std::string(rest.substr(1));
        if (!Number(fields[4], file.size))
            continue;
        int month = 0;
        for (std::size_t m = 0; m < kMonths.size(); ++m)
            if (EqualNoCase(fields[5], kMonths[m]))
                month = static_cast<int>(m) + 1;
        int day = 0, year = 0, hour = 0, minute = 0;
        if (month && Number(fields[6], day)) {
            const std::string_view when = fields[7];
            if (when.size() == 5 && when[2] == ':' && Number(when.substr(0, 2), hour) &&
                Number(when.substr(3, 2), minute)) {
                year = today.tm_year + 1900;
                // A time-of-day entry is first placed in the current UTC year. It is moved one
                // year back when that lands more than a day after now, so a listing read early in
                // January that shows Dec 30 10:00 gets the previous year.
                if (UtcTime(year, month, day, hour, minute, 0) > now + 86400)
                    --year;
            } else {
                Number(when, year);
            }
            // Year 0 means the month, day, year or time could not be read, and modified is then
            // left unchanged.
            if (year)
                file.modified = UtcTime(year, month, day, hour, minute, 0);
        }
        if (UsableName(file.name))
            files.push_back(std::move(file));
    }
    return files;
}

} // namespace hl::ftp
