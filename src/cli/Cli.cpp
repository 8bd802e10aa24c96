/*
 * Implements the command-line tool. Run picks a command by its first argument, Parse splits the
 * remaining arguments, and each command function opens the database through Open, works on a
 * NotesMgr and writes its results to Io. Each failure is reported once, through Report: a command
 * that has already reported throws CommandFailed with the exit code, and bad arguments throw
 * UsageError. Both are caught only in Run, which adds the usage text to usage errors. Commands
 * that rewrite the database keep the file identity Open took before reading and pass it to
 * SaveOrFail, so a file changed in the meantime is not overwritten.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "cli/JsonFormat.h"
#include "cli/ftp/FtpCli.h"
#include "model/FindMatch.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"
#include "model/TextUtil.h"
#include "model/TreeOrder.h"
#include "rtf/RichToPlain.h"
#include "storage/AttachmentFile.h"
#include "storage/FileError.h"
#include "storage/FileIdentity.h"
#include "storage/SecureWipe.h"

namespace hl::cli {

namespace {

// Printed for --help and appended to every usage error; the exit codes listed at its end must
// agree with the Exit enum.
constexpr const char* kUsage = R"(usage: hushledger-cli COMMAND ... [--no-password | --password-file FILE]
       hushledger-cli --help | --version

commands:
  export DB.hlx [--plain]          the database as JSON on standard output
  import IN.json OUT.hlx           write a database from JSON ("-" reads standard input)
  ls DB.hlx                        the tree, one item per line: indentation, [Id], title
  find DB.hlx TEXT [--match-case] [--whole-word] [--scope title|body|both]
                                   matching items in tree order: Id, a tab, the title path
  attachment DB.hlx ID OUTFILE     write an item's attached file ("-" for standard output)
  attach DB.hlx ID FILE [--large]  attach FILE to a note, replacing its attachment; files
                                   above 50 MB need --large
  passwd DB.hlx                    change the password (current, new, new again)
  reminders DB.hlx [--at "YYYY-MM-DD HH:MM"] [--record]
                                   items whose reminder is due at that local time (default
                                   now): Id, a tab, the title path; --record saves the stamps
  ftp ls|put|get|rm|mv ...         exchange database files with the FTP server ("ftp --help")

The password is asked on a terminal; otherwise it is the first line of standard input.
--password-file FILE takes it from the first line of FILE instead; --no-password uses the
empty password without reading anything. "import -" needs one of these, or a terminal.
passwd reads the new password twice from the terminal or standard input.
exit codes: 0 ok, 1 failure, 2 cannot read, 3 wrong password, 64 usage
)";

// Bad arguments or options; Run catches it and answers with ExitUsage followed by the usage text.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by a command that has already said why it failed.
struct CommandFailed {
    // The exit code to return; the message was already written to err by Report.
    int code;
};

// A command's arguments as split by Parse. Every word not starting with "--" is positional, so "-"
// and single-dash words are taken as files or values.
struct Args {
    std::vector<std::string> positional;
    std::set<std::string> switches;            // "--plain", "--match-case", ...
    std::map<std::string, std::string> values; // "--scope" -> "title"
    bool noPassword = false;
    // Set by --password-file; Parse refuses it together with noPassword.
    std::optional<std::string> passwordFile;

    bool Has(const std::string& flag) const { return switches.count(flag) != 0; }
    std::string Value(const std::string& flag, const std::string& fallback) const {
        auto it = values.find(flag);
        return it == values.end() ? fallback : it->second;
    }
};

// switches lists the options that take no value, withValue those that take the next argument, and
// --no-password and --password-file are accepted for every command. A repeated valued option keeps
// its last value. For find, "db.hlx --scope title abc" gives the positionals db.hlx and abc and
// the value title for --scope.
Args Parse(const std::vector<std::string>& raw, std::initializer_list<std::string_view> switches,
           std::initializer_list<std::string_view> withValue) {
    auto listed = [](std::initializer_list<std::string_view> names, const std::string& s) {
        return std::find(names.begin(), names.end(), s) != names.end();
    };
    Args a;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& s = raw[i];
        // After "--", and for any word shorter than two characters or not beginning with "--", the
        // word is positional, so a search text such as "--x" can follow "--". Unknown options are
        // refused before the value test, so they never swallow the next argument, and a valued
        // option as the last word is a usage error.
        if (onlyPositional || s.size() < 2 || s.compare(0, 2, "--") != 0)
            a.positional.push_back(s);
        else if (s == "--")
            onlyPositional = true;
        else if (s == "--no-password")
            a.noPassword = true;
        else if (s == "--password-file" && i + 1 < raw.size())
            a.passwordFile = raw[++i];
        else if (s == "--password-file")
            throw UsageError(s + " needs a value");
        else if (listed(switches, s))
            a.switches.insert(s);
        else if (!listed(withValue, s))
            throw UsageError("unknown option " + s);
        else if (i + 1 >= raw.size())
            throw UsageError(s + " needs a value");
        else
            a.values[s] = raw[++i];
    }
    if (a.noPassword && a.passwordFile)
        throw UsageError("--no-password and --password-file exclude each other");
    return a;
}

// Every command takes a fixed count of positional arguments; more or fewer is a usage error.
void NeedPositional(const Args& a, std::size_t count) {
    if (a.positional.size() != count)
        throw UsageError("wrong number of arguments");
}

// Writes the prefixed message to err and hands back the code, so a caller can return it or wrap it
// in CommandFailed in one expression.
int Report(Io& io, int code, const std::string& message) {
    io.err << "hushledger-cli: " << message << "\n";
    return code;
}

// Converts the line to UTF-16, then wipes the UTF-8 copy in place; an absent line, as at end of
// input, yields the empty password.
std::u16string TakeLine(std::optional<std::string>& line) {
    std::u16string pw = line ? FromUtf8(*line) : std::u16string();
    if (line)
        SecureWipe(line->data(), line->size());
    return pw;
}

// The first line of the password file, without its line end.
std::u16string PasswordFromFile(Io& io, const std::string& file) {
    // Binary mode keeps a CRLF line end intact for ReadLine, which drops the carriage return.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CommandFailed{Report(io, ExitReadError, file + ": " + std::strerror(errno))};
    std::optional<std::string> line = ReadLine(in);
    // An empty file has no line and is refused, but an empty first line is taken as the empty
    // password.
    if (!line)
        throw CommandFailed{Report(io, ExitReadError, file + ": no password line in the file")};
    return TakeLine(line);
}

// A password read from the terminal or standard input. With `required`, the end of input is
// refused instead of being taken as the empty password (an empty line is still one).
std::u16string ReadPasswordLine(Io& io, const char* prompt, bool required) {
    std::optional<std::string> line = io.readPassword(prompt);
    if (!line && required)
        throw CommandFailed{
            Report(io, ExitFailure, "the input ended before every password was read; nothing was changed")};
    return TakeLine(line);
}

// The password that opens (or, for import, protects) the database, from the chosen source.
std::u16string AskPassword(Io& io, const Args& a, const char* prompt, bool required = false) {
    // With --no-password nothing is read, so standard input stays available to "import -".
    if (a.noPassword)
        return {};
    if (a.passwordFile)
        return PasswordFromFile(io, *a.passwordFile);
    return ReadPasswordLine(io, prompt, required);
}

// Opens a database with the password, reporting failures the documented way. Returns the file's
// identity from before anything was read, for a save to check against.
std::optional<FileIdentity> Open(Io& io, const Args& a, NotesMgr& db, const std::string& path,
                                 bool required = false) {
    // Taken before the password prompt, so a change to the file while the user types is also
    // caught by SaveOrFail.
    const std::optional<FileIdentity> identity = IdentifyFile(path);
    // required matters only for the terminal or standard-input source; the file and --no-password
    // sources ignore it.
    db.Password = AskPassword(io, a, "Password: ", required);
    try {
        db.Load(path);
    } catch (const WrongPassword&) {
        // Both load failures become CommandFailed, so Run returns the code without printing a
        // second message.
        throw CommandFailed{Report(io, ExitWrongPassword, "wrong password")};
    } catch (const FileError& e) {
        throw CommandFailed{Report(io, ExitReadError, e.what())};
    }
    return identity;
}

// Saves with no check of what is on disk, which suits a target that is new output, as for import.
void WriteOrFail(Io& io, NotesMgr& db, const std::string& path) {
    try {
        db.Save(path);
    } catch (const FileError& e) {
        throw CommandFailed{Report(io, ExitFailure, e.what())};
    }
}

// Writes the database back over the file it was read from, unless another program (the
// application, a sync tool) replaced or rewrote that file meanwhile: saving then would throw
// the other version away.
void SaveOrFail(Io& io, NotesMgr& db, const std::string& path, const std::optional<FileIdentity>& read,
                const char* whatIsKept) {
    // Compared with the identity from before the read; if no identity could be taken either time,
    // both optionals are empty and the save goes ahead.
    if (IdentifyFile(path) != read)
        throw CommandFailed{
            Report(io, ExitFailure, path + " was changed by another program while it was read; " + whatIsKept)};
    WriteOrFail(io, db, path);
}

// The root item (kRootId with ParentId -1) is labelled by the database title rather than by its
// own Title.
std::u16string Label(const NotesMgr& db, const NoteItem& item) {
    return item.Id == kRootId && item.ParentId == -1 ? db.Title : item.Title;
}

int Export(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    // The returned file identity is dropped, since export never writes back.
    Open(io, a, db, a.positional[0]);
    const bool plain = a.Has("--plain");
    // With --plain each body is turned from rich text into plain text; otherwise bodies are
    // exported unchanged.
    const Json doc =
        ExportJson(db, [plain](const std::u16string& text) { return plain ? RichToPlain(text) : text; });
    // Indented by two spaces per level.
    io.out << doc.dump(2) << "\n";
    return ExitOk;
}

int Import(Io& io, const Args& a) {
    NeedPositional(a, 2);
    Json doc;
    try {
        if (a.positional[0] == "-") {
            // jsonIn is null when the caller provides no standard input for JSON.
            if (!io.jsonIn)
                throw UsageError("no standard input to read JSON from");
            // The JSON takes standard input to its end: a password line after it would never be
            // read, and the database would be written without one.
            if (!a.noPassword && !a.passwordFile && !io.passwordFromTerminal)
                throw UsageError("import - reads the JSON from standard input: give the password with "
                                 "--password-file FILE (or --no-password), or run it on a terminal");
            doc = Json::parse(*io.jsonIn);
        } else {
            std::ifstream in(a.positional[0], std::ios::binary);
            if (!in)
                return Report(io, ExitReadError, a.positional[0] + ": " + std::strerror(errno));
            doc = Json::parse(in);
        }
    } catch (const nlohmann::json::parse_error& e) {
        // The library's parse-error text begins with a bracketed exception id; everything up to
        // and including "] " is cut, leaving the position and the reason.
        std::string what = e.what();
        const auto pos = what.find("] ");
        return Report(io, ExitReadError,
                      a.positional[0] + ": " + (pos == std::string::npos ? what : what.substr(pos + 2)));
    }
    NotesMgr db;
    try {
        // Schema errors surface before the password is asked, so a bad file never prompts.
        ImportJson(doc, db);
    } catch (const JsonSchemaError& e) {
        return Report(io, ExitReadError, a.positional[0] + ": " + e.what());
    }
    // Asked only after the JSON is accepted; for JSON from standard input, the check above ensures
    // this reads a file, nothing, or the terminal.
    db.Password = AskPassword(io, a, "Password for the new database: ");
    // WriteOrFail rather than SaveOrFail: an existing OUT.hlx is overwritten without an identity
    // check.
    WriteOrFail(io, db, a.positional[1]);
    return ExitOk;
}

int List(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    TreeIndex tree(db);
    // Each row gives an item Id and its depth, shown as two spaces per level, so an item at depth
    // 1 prints as "  [12] Title".
    for (const auto& row : tree.Flatten()) {
        const NoteItem& item = *db.FindItem(row.id);
        std::u16string label = Label(db, item);
        // Only the root line carries the note that the password is empty.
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
    // The search text is trimmed; a text that is empty after trimming lists nothing.
    options.text = Trim(FromUtf8(a.positional[1]));
    options.matchCase = a.Has("--match-case");
    options.wholeWord = a.Has("--whole-word");
    // Scope is validated before the database is opened, so a bad value fails without asking for a
    // password.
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
    // Placed after Open, so a wrong password is still reported when there is nothing to search
    // for.
    if (options.text.empty())
        return ExitOk;
    TreeIndex tree(db);
    std::vector<std::u16string> path;
    for (const auto& row : tree.Flatten()) {
        const NoteItem& item = *db.FindItem(row.id);
        // path keeps one label per depth: cutting it to the row's depth drops the previous branch,
        // then this item's label is appended. With rows root (0), A (1), B (2), C (1), the path
        // for C becomes root/C. This relies on the rows coming in tree order.
        path.resize(static_cast<std::size_t>(row.depth));
        path.push_back(Label(db, item));
        // Bodies are matched as plain text, through RichToPlain.
        if (!ItemMatches(item, options, RichToPlain))
            continue;
        std::u16string joined;
        for (std::size_t i = 0; i < path.size(); ++i)
            joined += (i ? u"/" : u"") + path[i];
        io.out << item.Id << "\t" << ToUtf8(joined) << "\n";
    }
    return ExitOk;
}

std::int32_t ParseId(const std::string& text) {
    try {
        std::size_t used = 0;
        // std::stoll throws for text without a leading number or beyond the long long range, and
        // both cases become the same usage error.
        const long long v = std::stoll(text, &used);
        // Trailing characters are caught by comparing used with the length, so "12x" (2 of 3
        // characters used) is refused; values outside the 32-bit range are refused as well.
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX)
            throw std::invalid_argument("id");
        return static_cast<std::int32_t>(v);
    } catch (const std::exception&) {
        throw UsageError("ID must be a whole number");
    }
}

int Attachment(Io& io, const Args& a) {
    NeedPositional(a, 3);
    const std::int32_t id = ParseId(a.positional[1]);
    NotesMgr db;
    Open(io, a, db, a.positional[0]);
    const NoteItem* item = db.FindItem(id);
    if (!item)
        return Report(io, ExitFailure, "no item with Id " + std::to_string(id));
    // An item counts as having an attachment when it has data or only a name; with a name and no
    // data the output is empty.
    if (!item->AttachData && item->AttachName.empty())
        return Report(io, ExitFailure, "item " + std::to_string(id) + " has no attachment");
    // A static empty buffer, so bytes can bind to a reference in both cases.
    static const std::vector<std::uint8_t> none;
    const auto& bytes = item->AttachData ? *item->AttachData : none;
    const std::string& target = a.positional[2];
    if (target == "-") {
        io.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream state is checked so that a failed write to standard output gives ExitFailure.
        return io.out ? ExitOk : ExitFailure;
    }
    try {
        // A failure here is a write failure, so it is reported as ExitFailure rather than a read
        // error.
        WriteFileReplacing(target, bytes.data(), bytes.size());
    } catch (const FileError& e) {
        return Report(io, ExitFailure, e.what());
    }
    return ExitOk;
}

// Replaces a note's attachment with a file read whole, then saves through the normal path.
int Attach(Io& io, const Args& a) {
    NeedPositional(a, 3);
    const std::int32_t id = ParseId(a.positional[1]);
    const std::string& file = a.positional[2];
    NotesMgr db;
    // The identity is kept for SaveOrFail at the end.
    const auto read = Open(io, a, db, a.positional[0]);
    NoteItem* item = db.FindItem(id);
    if (!item)
        return Report(io, ExitFailure, "no item with Id " + std::to_string(id));
    if (item->IsFolder != 0)
        return Report(io, ExitFailure, "item " + std::to_string(id) + " is a folder; only notes keep files");
    try {
        AttachmentSource source(file);
        // The size falls into one of three verdicts, and only AskFirst can be overridden, with
        // --large.
        switch (CheckAttachSize(source.Size())) {
        case AttachSizeVerdict::TooLarge:
            return Report(io, ExitFailure,
                          file + " is too large to attach: a file of 4 GB or more does not fit in a note.");
        case AttachSizeVerdict::AskFirst:
            if (!a.Has("--large"))
                return Report(
                    io, ExitFailure,
                    file + " is " + std::to_string(SizeInMegabytes(source.Size())) +
                        " MB. The whole database is rewritten at every save; add --large to attach it.");
            break;
        case AttachSizeVerdict::Fits:
            break;
        }
        // The whole file is read into memory; running out of memory here is reported as a generic
        // read error by the bad_alloc handler.
        std::vector<std::uint8_t> bytes = source.ReadAll();
        SetAttachment(*item, source.Name(), std::move(bytes), source.Modified());
    } catch (const FileError& e) {
        return Report(io, ExitReadError, e.what());
    } catch (const std::bad_alloc&) {
        return Report(io, ExitReadError, FileError::Text(FileError::Cause::Generic, file));
    }
    // Runs only after the item was changed in memory; if the file changed on disk, nothing is
    // written.
    SaveOrFail(io, db, a.positional[0], read, "nothing was attached");
    return ExitOk;
}

int Passwd(Io& io, const Args& a) {
    NeedPositional(a, 1);
    NotesMgr db;
    // Every line must be there: input that ends early would otherwise set the empty password.
    const auto read = Open(io, a, db, a.positional[0], true);
    // Both new passwords must be present: required turns end of input into a failure instead of
    // the empty password.
    std::u16string first = ReadPasswordLine(io, "New password: ", true);
    std::u16string second;
    try {
        second = ReadPasswordLine(io, "Repeat new password: ", true);
    } catch (const CommandFailed&) {
        // The first new password is wiped before the failure travels on to Run.
        SecureWipe(first);
        throw;
    }
    // The result is kept in a flag so that both copies can be wiped before it is acted on.
    const bool same = first == second;
    SecureWipe(second);
    if (!same) {
        SecureWipe(first);
        return Report(io, ExitFailure, "the new passwords do not match; nothing was changed");
    }
    // The old password is wiped before the new one is moved in.
    SecureWipe(db.Password);
    db.Password = std::move(first);
    SaveOrFail(io, db, a.positional[0], read, "the password was not changed");
    return ExitOk;
}

// "YYYY-MM-DD HH:MM" as local calendar time, with its day of week.
SYSTEMTIME ParseLocalTime(const std::string& text) {
    // A 'd' marks a digit position and every other character must match exactly, so single-digit
    // fields or a missing space fail.
    static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd";
    bool ok = text.size() == kPattern.size();
    for (std::size_t i = 0; ok && i < kPattern.size(); ++i)
        ok = kPattern[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kPattern[i];
    // Numbers are read only when the pattern matched, so stoi never sees a non-digit.
    auto number = [&text](std::size_t at, std::size_t digits) { return std::stoi(text.substr(at, digits)); };
    const int year = ok ? number(0, 4) : 0, month = ok ? number(5, 2) : 0, day = ok ? number(8, 2) : 0;
    const int hour = ok ? number(11, 2) : 0, minute = ok ? number(14, 2) : 0;
    // The date is checked by IsValidDate; hour and minute need only an upper bound, because digits
    // cannot make them negative.
    if (!ok || !IsValidDate(year, month, day) || hour > 23 || minute > 59)
        throw UsageError("--at takes a local time as \"YYYY-MM-DD HH:MM\"");
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    // The day of week is computed, since the text does not carry it.
    t.wDayOfWeek = DayOfWeek(year, month, day);
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    return t;
}

// The titles from the top item down to the item, joined by "/".
std::u16string TitlePath(const NotesMgr& db, const NoteItem& item) {
    // The loop walks up through ParentId until an item is its own parent, a parent is not found,
    // or an Id repeats; chain runs from the item upward.
    std::vector<const NoteItem*> chain;
    std::set<std::int32_t> seen; // a damaged file may link folders in a circle
    for (const NoteItem* at = &item; at && seen.insert(at->Id).second;
         at = at->ParentId == at->Id ? nullptr : db.FindItem(at->ParentId))
        chain.push_back(at);
    std::u16string joined;
    // Walked in reverse so that the top item comes first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        joined += (it == chain.rbegin() ? u"" : u"/") + Label(db, **it);
    return joined;
}

int Reminders(Io& io, const Args& a) {
    NeedPositional(a, 1);
    const auto at = a.values.find("--at");
    // Without --at, the current local time is used.
    const SYSTEMTIME now = at == a.values.end() ? LocalNow() : ParseLocalTime(at->second);
    const std::string& path = a.positional[0];
    NotesMgr db;
    const auto read = Open(io, a, db, path);
    // The Ids due at now, in the order CheckReminders returns them; any stamps it sets stay in
    // memory unless --record saves them.
    const std::vector<std::int32_t> due = db.CheckReminders(now);
    // Each due item is printed like a find result: Id, a tab, the title path.
    for (std::int32_t id : due)
        io.out << id << "\t" << ToUtf8(TitlePath(db, *db.FindItem(id))) << "\n";
    // Only the scan's stamps changed; nothing to write when it stamped nothing.
    if (!a.Has("--record") || due.empty())
        return ExitOk;
    SaveOrFail(io, db, path, read, "the reminders were not recorded");
    return ExitOk;
}

} // namespace

// Returns nothing only when not a single character could be read: a last line without a line end
// is still returned, and an empty line gives an empty string. Only one trailing carriage return is
// removed.
std::optional<std::string> ReadLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Help and version are answered before any parsing. Every other command gets the remaining
// arguments, parsed with its own option lists, while ftp parses its own.
int Run(const std::vector<std::string>& args, Io& io) {
    // With no arguments at all, the usage text follows the error.
    if (args.empty())
        return Report(io, ExitUsage, std::string("no command\n") + kUsage);
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        io.out << kUsage;
        return ExitOk;
    }
    if (command == "--version") {
        io.out << "hushledger-cli " << HL_VERSION << "\n";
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
        if (command == "attach")
            return Attach(io, Parse(rest, {"--large"}, {}));
        if (command == "passwd")
            return Passwd(io, Parse(rest, {}, {}));
        if (command == "reminders")
            return Reminders(io, Parse(rest, {"--record"}, {"--at"}));
        if (command == "ftp")
            return RunFtp(rest, io);
        return Report(io, ExitUsage, "unknown command " + command + "\n" + kUsage);
    } catch (const UsageError& e) {
        // A usage error prints its reason and then the full usage text; a CommandFailed was
        // already reported, so only its code is returned.
        return Report(io, ExitUsage, std::string(e.what()) + "\n" + kUsage);
    } catch (const CommandFailed& f) {
        return f.code;
    }
}

} // namespace hl::cli
