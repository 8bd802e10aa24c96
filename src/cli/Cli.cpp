#include "cli/Cli.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string_view>

#include "cli/JsonFormat.h"
#ifdef HL_CLI_FTP
#include "cli/ftp/FtpCli.h"
#endif
#include "model/FindMatch.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "model/TreeOrder.h"
#include "rtf/RichToPlain.h"
#include "storage/FileError.h"
#include "storage/SecureWipe.h"

namespace hl::cli {

namespace {

constexpr const char* kUsage = R"(usage: hushledger-cli COMMAND ... [--no-password]

commands:
  export DB.hlx [--plain]          the database as JSON on standard output
  import IN.json OUT.hlx           write a database from JSON ("-" reads standard input)
  ls DB.hlx                        the tree, one item per line: indentation, [Id], title
  find DB.hlx TEXT [--match-case] [--whole-word] [--scope title|body|both]
                                   matching items in tree order: Id, a tab, the title path
  attachment DB.hlx ID OUTFILE     write an item's attached file ("-" for standard output)
  passwd DB.hlx                    change the password (current, new, new again)
  ftp ls|put|get|rm|mv ...         exchange database files with the FTP server ("ftp --help")

The password is asked on a terminal; otherwise it is the first line of standard input.
--no-password uses the empty password without reading anything.
exit codes: 0 ok, 1 failure, 2 cannot read, 3 wrong password, 64 usage
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by a command that has already said why it failed.
struct CommandFailed {
    int code;
};

struct Args {
    std::vector<std::string> positional;
    std::set<std::string> switches;            // "--plain", "--match-case", ...
    std::map<std::string, std::string> values; // "--scope" -> "title"
    bool noPassword = false;

    bool Has(const std::string& flag) const { return switches.count(flag) != 0; }
    std::string Value(const std::string& flag, const std::string& fallback) const {
        auto it = values.find(flag);
        return it == values.end() ? fallback : it->second;
    }
};

Args Parse(const std::vector<std::string>& raw, std::initializer_list<std::string_view> switches,
           std::initializer_list<std::string_view> withValue) {
    auto listed = [](std::initializer_list<std::string_view> names, const std::string& s) {
        return std::find(names.begin(), names.end(), s) != names.end();
    };
    Args a;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& s = raw[i];
        if (onlyPositional || s.size() < 2 || s.compare(0, 2, "--") != 0)
            a.positional.push_back(s);
        else if (s == "--")
            onlyPositional = true;
        else if (s == "--no-password")
            a.noPassword = true;
        else if (listed(switches, s))
            a.switches.insert(s);
        else if (!listed(withValue, s))
            throw UsageError("unknown option " + s);
        else if (i + 1 >= raw.size())
            throw UsageError(s + " needs a value");
        else
            a.values[s] = raw[++i];
    }
    return a;
}

void NeedPositional(const Args& a, std::size_t count) {
    if (a.positional.size() != count)
        throw UsageError("wrong number of arguments");
}

std::u16string AskPassword(Io& io, const Args& a, const char* prompt) {
    if (a.noPassword)
        return {};
    std::optional<std::string> line = io.readPassword(prompt);
    std::u16string pw = line ? FromUtf8(*line) : std::u16string();
    if (line)
        SecureWipe(line->data(), line->size());
    return pw;
}

int Report(Io& io, int code, const std::string& message) {
    io.err << "hushledger-cli: " << message << "\n";
    return code;
}

// Opens a database with the password, reporting failures the documented way.
void Open(Io& io, const Args& a, NotesMgr& db, const std::string& path) {
    db.Password = AskPassword(io, a, "Password: ");
    try {
        db.Load(path);
    } catch (const WrongPassword&) {
        throw CommandFailed{Report(io, ExitWrongPassword, "wrong password")};
    } catch (const FileError& e) {
        throw CommandFailed{Report(io, ExitReadError, e.what())};
    }
}

void SaveOrFail(Io& io, NotesMgr& db, const std::string& path) {
    try {
        db.Save(path);
    } catch (const FileError& e) {
        throw CommandFailed{Report(io, ExitFailure, e.what())};
    }
}

std::u16string Label(const NotesMgr& db, const NoteItem& item) {
    return item.Id == kRootId && item.ParentId == -1 ? db.Title : item.Title;
}

int Export(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    const bool plain = a.Has("--plain");
    const Json doc =
        ExportJson(db, [plain](const std::u16string& text) { return plain ? RichToPlain(text) : text; });
    io.out << doc.dump(2) << "\n";
    return ExitOk;
}

int Import(Io& io, const Args& a) {
    NeedPositional(a, 2);
    Json doc;
    try {
        if (a.positional[0] == "-") {
            if (!io.jsonIn)
                throw UsageError("no standard input to read JSON from");
            doc = Json::parse(*io.jsonIn);
        } else {
            std::ifstream in(a.positional[0], std::ios::binary);
            if (!in)
                return Report(io, ExitReadError, a.positional[0] + ": " + std::strerror(errno));
            doc = Json::parse(in);
        }
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        const auto pos = what.find("] ");
        return Report(io, ExitReadError,
                      a.positional[0] + ": " + (pos == std::string::npos ? what : what.substr(pos + 2)));
    }
    NotesMgr db;
    try {
        ImportJson(doc, db);
    } catch (const JsonSchemaError& e) {
        return Report(io, ExitReadError, a.positional[0] + ": " + e.what());
    }
    db.Password = AskPassword(io, a, "Password for the new database: ");
    SaveOrFail(io, db, a.positional[1]);
    return ExitOk;
}

int List(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    TreeIndex tree(db);
    for (const auto& row : tree.Flatten()) {
        const NoteItem& item = *db.FindItem(row.id);
        std::u16string label = Label(db, item);
        if (item.Id == kRootId && item.ParentId == -1 && db.Password.empty())
            label += u" (the password is not set)";
        io.out << std::string(static_cast<std::size_t>(row.depth) * 2, ' ') << "[" << item.Id << "] "
               << ToUtf8(label) << "\n";
    }
    return ExitOk;
}

int Find(Io& io, const Args& a) {
    NeedPositional(a, 2);
    FindOptions options;
    options.text = Trim(FromUtf8(a.positional[1]));
    options.matchCase = a.Has("--match-case");
    options.wholeWord = a.Has("--whole-word");
    const std::string scope = a.Value("--scope", "both");
    if (scope == "title")
        options.scope = FindScope::TitleOnly;
    else if (scope == "body")
        options.scope = FindScope::DescriptionOnly;
    else if (scope == "both")
        options.scope = FindScope::TitleAndDescription;
    else
        throw UsageError("--scope takes title, body or both");
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    if (options.text.empty())
        return ExitOk;
    TreeIndex tree(db);
    std::vector<std::u16string> path;
    for (const auto& row : tree.Flatten()) {
        const NoteItem& item = *db.FindItem(row.id);
        path.resize(static_cast<std::size_t>(row.depth));
        path.push_back(Label(db, item));
        if (!ItemMatches(item, options, RichToPlain))
            continue;
        std::u16string joined;
        for (std::size_t i = 0; i < path.size(); ++i)
            joined += (i ? u"/" : u"") + path[i];
        io.out << item.Id << "\t" << ToUtf8(joined) << "\n";
    }
    return ExitOk;
}

int Attachment(Io& io, const Args& a) {
    NeedPositional(a, 3);
    std::int32_t id = 0;
    try {
        std::size_t used = 0;
        const long long v = std::stoll(a.positional[1], &used);
        if (used != a.positional[1].size() || v < INT32_MIN || v > INT32_MAX)
            throw std::invalid_argument("id");
        id = static_cast<std::int32_t>(v);
    } catch (const std::exception&) {
        throw UsageError("ID must be a whole number");
    }
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    const NoteItem* item = db.FindItem(id);
    if (!item)
        return Report(io, ExitFailure, "no item with Id " + std::to_string(id));
    if (!item->AttachData && item->AttachName.empty())
        return Report(io, ExitFailure, "item " + std::to_string(id) + " has no attachment");
    static const std::vector<std::uint8_t> none;
    const auto& bytes = item->AttachData ? *item->AttachData : none;
    const std::string& target = a.positional[2];
    if (target == "-") {
        io.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return io.out ? ExitOk : ExitFailure;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        return Report(io, ExitFailure, "cannot write " + target + ": " + std::strerror(errno));
    return ExitOk;
}

int Passwd(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    Args ask = a;
    ask.noPassword = false;
    std::u16string first = AskPassword(io, ask, "New password: ");
    std::u16string second = AskPassword(io, ask, "Repeat new password: ");
    const bool same = first == second;
    SecureWipe(second);
    if (!same) {
        SecureWipe(first);
        return Report(io, ExitFailure, "the new passwords do not match; nothing was changed");
    }
    SecureWipe(db.Password);
    db.Password = std::move(first);
    SaveOrFail(io, db, a.positional[0]);
    return ExitOk;
}

} // namespace

std::optional<std::string> ReadLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int Run(const std::vector<std::string>& args, Io& io) {
    if (args.empty())
        return Report(io, ExitUsage, std::string("no command\n") + kUsage);
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        io.out << kUsage;
        return ExitOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (command == "export")
            return Export(io, Parse(rest, {"--plain"}, {}));
        if (command == "import")
            return Import(io, Parse(rest, {}, {}));
        if (command == "ls")
            return List(io, Parse(rest, {}, {}));
        if (command == "find")
            return Find(io, Parse(rest, {"--match-case", "--whole-word"}, {"--scope"}));
        if (command == "attachment")
            return Attachment(io, Parse(rest, {}, {}));
        if (command == "passwd")
            return Passwd(io, Parse(rest, {}, {}));
#ifdef HL_CLI_FTP
        if (command == "ftp")
            return RunFtp(rest, io);
#else
        if (command == "ftp")
            return Report(io, ExitFailure, "this build has no ftp commands (it was built without Qt)");
#endif
        return Report(io, ExitUsage, "unknown command " + command + "\n" + kUsage);
    } catch (const UsageError& e) {
        return Report(io, ExitUsage, std::string(e.what()) + "\n" + kUsage);
    } catch (const CommandFailed& f) {
        return f.code;
    }
}

} // namespace hl::cli
