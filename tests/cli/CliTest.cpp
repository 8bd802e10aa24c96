/*
 * Tests the command-line tool, mostly in process through cli::Run, with string streams in place of
 * its output, error stream, JSON input and password prompts. A few tests run the built binary
 * behind a shell pipe instead. Before each test the fixture imports a sample JSON into a database
 * w.hlx protected by the password pw. The tests cover listing, searching, export and import round
 * trips, reminders, attachments and password changes. They also check the exit code for each kind
 * of failure, and that a file replaced by another program while the tool waits for a password is
 * not written over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "TempDir.h"
#include "cli/Cli.h"
#include "cli/JsonFormat.h"
#include "model/NotesMgr.h"

using namespace hl;

namespace {
// The exit code and everything one run wrote to its two output streams.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool with `input` as standard input (not a terminal).
Result RunCli(std::vector<std::string> args, const std::string& input = "", const std::string& json = "") {
    // Each password prompt reads the next line of input, so several passwords come from successive
    // lines. The JSON for "import -" comes from its own stream, apart from the passwords.
    std::ostringstream out, err;
    std::istringstream in(input), jsonIn(json);
    cli::Io io{out, err, &jsonIn, [&in](const char*) { return cli::ReadLine(in); }};
    const int code = cli::Run(args, io);
    return {code, out.str(), err.str()};
}

// Wraps a string in single quotes for the shell. Each quote inside closes the quoting, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadText(const std::filesystem::path& p) {
    const auto bytes = ReadBytes(p);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::filesystem::path& p, const std::string& text) {
    WriteBytes(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Runs the built tool as a shell pipeline does: `input` arrives through a pipe as its one
// standard input, shared by the JSON and every password it reads.
Result RunBinary(const std::vector<std::string>& args, const std::string& input, const TempDir& dir) {
    // The input goes to a file fed through cat, so the tool sees a pipe, not a terminal, on
    // standard input.
    WriteText(dir / "stdin", input);
    std::string command = "cat " + Quote((dir / "stdin").string()) + " | " + Quote(HL_CLI_BINARY);
    for (const auto& arg : args)
        command += " " + Quote(arg);
    command += " >" + Quote((dir / "stdout").string()) + " 2>" + Quote((dir / "stderr").string());
    const int status = std::system(command.c_str());
    // A run ended by a signal has no exit status and reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "stdout"), ReadText(dir / "stderr")};
}

const char* kSample = R"({
  "Title": "Wallet",
  "Templates": [{"Id": 1, "Name": "Credit card", "Captions": ["Number:"]}],
  "Items": [
    {"Id": 0, "ParentId": -1, "IsFolder": 1, "Icon": 0, "Title": "root"},
    {"Id": 1, "ParentId": 0, "IsFolder": 1, "Title": "zeta"},
    {"Id": 2, "ParentId": 1, "IsFolder": 0, "Title": "Bank account",
     "Text": "{\\rtf1\\ansi\\deff0 Visit {\\b the branch} caf\\'e9\\par}", "TemplateId": 1,
     "Fields": ["1234"], "AttachName": "scan.bin", "AttachData": "AAEC/w=="},
    {"Id": 5, "ParentId": 0, "IsFolder": 0, "Title": "apple", "Text": "bank-card PIN",
     "ReminderOn": 1, "ReminderTime": [2027, 1, 5, 1, 9, 30], "ReminderDays": 286331152},
    {"Id": 7, "ParentId": 0, "IsFolder": 1, "Title": "Archive"}
  ]
})";

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test has its own TempDir, so every run starts from a fresh w.hlx whose password is
        // the first input line, pw.
        db = (dir / "w.hlx").string();
        sampleJson = (dir / "sample.json").string();
        const std::string sample = kSample;
        WriteBytes(sampleJson, std::vector<std::uint8_t>(sample.begin(), sample.end()));
        ASSERT_EQ(RunCli({"import", sampleJson, db}, "pw\n").code, 0);
    }
    TempDir dir;
    std::string db;
    std::string sampleJson;
};
} // namespace

TEST_F(Cli, ImportExportRoundTrip) {
    const Result first = RunCli({"export", db}, "pw\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto doc = cli::Json::parse(first.out);
    // 8 is one above the highest imported Id, 7, and 2 is one above the only template Id.
    EXPECT_EQ(doc["Version"], 7);
    EXPECT_EQ(doc["NextItemId"], 8);
    EXPECT_EQ(doc["NextTemplateId"], 2);
    // Export keeps the imported order, so index 2 is Bank account and index 3 is apple.
    const auto& bank = doc["Items"][2];
    EXPECT_EQ(bank["Id"], 2);
    EXPECT_EQ(bank["Icon"], 16); // missing keys take the new-record values, then the default icon
    // Fields is padded with empty strings to seven entries.
    EXPECT_EQ(bank["Fields"], cli::Json::parse(R"(["1234","","","","","",""])"));
    // AttachSize counts the decoded attachment bytes, four here.
    EXPECT_EQ(bank["AttachSize"], 4);
    EXPECT_EQ(bank["AttachData"], "AAEC/w==");
    EXPECT_EQ(doc["Items"][1]["AttachData"], nullptr);
    EXPECT_EQ(doc["Items"][1]["Link"], "start with 'http://', 'file://' or 'mailto:'");
    EXPECT_EQ(doc["Items"][3]["ReminderTime"], cli::Json::parse("[2027,1,5,1,9,30]"));

    // What export writes, import takes back unchanged.
    const std::string copy = (dir / "copy.hlx").string();
    // "import -" reads the JSON from its own stream, and --no-password means no password line is
    // read.
    ASSERT_EQ(RunCli({"import", "-", copy, "--no-password"}, "", first.out).code, 0);
    const Result second = RunCli({"export", copy, "--no-password"});
    // Equal output from the copy shows that import keeps everything export writes.
    EXPECT_EQ(second.out, first.out);

    const Result plain = RunCli({"export", db, "--plain"}, "pw\n");
    // --plain renders the rich text: the control words and braces go, and the \'e9 escape becomes
    // é.
    EXPECT_EQ(cli::Json::parse(plain.out)["Items"][2]["Text"], "Visit the branch caf\u00e9");
}

TEST_F(Cli, ListShowsTheTreeOrder) {
    // The input ends in \r\n, so the reader drops the carriage return as well. Each level indents
    // two more spaces, and the expected order lists the folders Archive and zeta before the note
    // apple.
    const Result r = RunCli({"ls", db}, "pw\r\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "[0] Wallet\n"
                     "  [7] Archive\n"
                     "  [1] zeta\n"
                     "    [2] Bank account\n"
                     "  [5] apple\n");
    const std::string open = (dir / "open.hlx").string();
    ASSERT_EQ(RunCli({"import", sampleJson, open}, "\n").code, 0); // an empty line is no password
    // 37 characters cover exactly the first line with its newline, so the check ignores the rest
    // of the listing.
    EXPECT_EQ(RunCli({"ls", open, "--no-password"}).out.substr(0, 37),
              "[0] Wallet (the password is not set)\n");
}

TEST_F(Cli, FindMatchesLikeTheFindDialog) {
    // Spaces around the search text make no difference, and blanks alone find nothing. A hyphen
    // ends a word, so whole-word bank matches bank-card in apple's body. Case folding reaches
    // beyond ASCII, so cafÉ finds café.
    struct Case {
        std::vector<std::string> extra;
        std::string expected;
    } cases[] = {
        {{"bank"}, "2\tWallet/zeta/Bank account\n5\tWallet/apple\n"},
        {{"  bank  ", "--scope", "title"}, "2\tWallet/zeta/Bank account\n"},
        {{"branch", "--scope", "body"}, "2\tWallet/zeta/Bank account\n"}, // rich text rendered
        {{"branch", "--scope", "title"}, ""},
        {{"rtf1"}, ""}, // markup is not text
        {{"Bank", "--match-case"}, "2\tWallet/zeta/Bank account\n"},
        {{"ban", "--whole-word"}, ""},
        {{"bank", "--whole-word", "--scope", "body"}, "5\tWallet/apple\n"},
        {{"caf\u00c9"}, "2\tWallet/zeta/Bank account\n"},
        {{"   "}, ""},
    };
    // Each case adds its text and options after the database. Each match prints its Id, a tab and
    // the titles from the top down joined by slashes.
    for (const auto& c : cases) {
        std::vector<std::string> args{"find", db};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = RunCli(args, "pw\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.expected) << c.extra[0];
    }
    // "all" is refused as a scope value, with usage code 64.
    EXPECT_EQ(RunCli({"find", db, "x", "--scope", "all"}, "pw\n").code, 64);
}

// Wrong password gives 3, an unreadable or missing file 2, bad arguments 64, and --help 0.
TEST_F(Cli, FailuresUseTheDocumentedExitCodes) {
    Result r = RunCli({"ls", db}, "wrong\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("wrong password"), std::string::npos);
    r = RunCli({"ls", db}); // end of input: the empty password
    EXPECT_EQ(r.code, 3);
    r = RunCli({"ls", (dir / "none.hlx").string()}, "pw\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("none.hlx was not found."), std::string::npos);
    const auto good = ReadBytes(db);
    // The first 100 bytes of a good database make a truncated file, which fails with 2 as a
    // missing one does.
    WriteBytes(dir / "cut.hlx", std::vector<std::uint8_t>(good.begin(), good.begin() + 100));
    EXPECT_EQ(RunCli({"ls", (dir / "cut.hlx").string()}, "pw\n").code, 2);
    EXPECT_EQ(RunCli({}).code, 64);
    EXPECT_EQ(RunCli({"ls"}).code, 64);
    EXPECT_EQ(RunCli({"ls", db, "--bogus"}).code, 64);
    EXPECT_EQ(RunCli({"frob"}).code, 64);
    EXPECT_EQ(RunCli({"--help"}).code, 0);
}

// Each bad document fails with code 2. The message names the place in the JSON where parsing
// stopped, and the output file is never created.
TEST_F(Cli, ImportRefusesBadJsonAndWritesNothing) {
    struct Case {
        const char* json;
        const char* place;
    } cases[] = {
        {"{\"Items\": [", "line 1"},
        {"[]", "(top): expected an object"},
        {"{\"Title\": 5}", "Title: expected a string"},
        {"{\"Items\": [{\"Id\": 0}, {\"Id\": \"1\"}]}", "Items[1].Id: expected an integer"},
        {"{\"Items\": [{\"Id\": 0}, {\"Id\": 0}]}", "Items[1].Id: duplicate Id 0"},
        {"{\"Items\": [{\"LastEdited\": [2026, 1]}]}", "Items[0].LastEdited: expected an array of six"},
        {"{\"Items\": [{\"AttachData\": \"***\"}]}", "Items[0].AttachData: not valid base64"},
        {"{\"Items\": [{\"AttachData\": \"AAEC\", \"AttachSize\": 9}]}", "Items[0].AttachSize"},
        {"{\"Items\": [{\"Fields\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"]}]}",
         "Items[0].Fields: at most 7"},
        {"{\"Items\": [{\"IsFolder\": 2}]}", "Items[0].IsFolder: number 2 out of range"},
        {"{\"Items\": [{\"Titel\": \"x\"}]}", "Items[0]: unknown key \"Titel\""},
        {"{\"Templates\": [{\"Captions\": [1]}]}", "Templates[0].Captions[0]: expected a string"},
    };
    const std::string out = (dir / "never.hlx").string();
    for (const auto& c : cases) {
        const Result r = RunCli({"import", "-", out, "--no-password"}, "", c.json);
        EXPECT_EQ(r.code, 2) << c.json;
        EXPECT_NE(r.err.find(c.place), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.json;
    }
}

TEST_F(Cli, AttachmentAndPasswd) {
    const auto file = dir / "scan.bin";
    // Item 2 holds the sample's attachment. Item 5 has none and 99 does not exist, so both fail
    // with 1; a non-numeric Id is a usage error.
    EXPECT_EQ(RunCli({"attachment", db, "2", file.string()}, "pw\n").code, 0);
    EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(RunCli({"attachment", db, "5", file.string()}, "pw\n").code, 1);
    EXPECT_EQ(RunCli({"attachment", db, "99", file.string()}, "pw\n").code, 1);
    EXPECT_EQ(RunCli({"attachment", db, "x2", file.string()}, "pw\n").code, 64);

    const auto before = ReadBytes(db);
    // passwd reads the current password, then the new one twice; a mismatch fails and leaves the
    // file byte for byte as it was.
    Result r = RunCli({"passwd", db}, "pw\nnew one\nnew 0ne\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("do not match"), std::string::npos);
    EXPECT_EQ(ReadBytes(db), before);

    EXPECT_EQ(RunCli({"passwd", db}, "pw\nnew one\nnew one\n").code, 0);
    // A successful change keeps the previous file as w.hlx.bak.
    EXPECT_EQ(ReadBytes(dir / "w.hlx.bak"), before);
    EXPECT_EQ(RunCli({"ls", db}, "pw\n").code, 3);
    EXPECT_EQ(RunCli({"ls", db}, "new one\n").code, 0);
}

namespace {
// 2027-03-05 is a Friday. Time fields: year, month, day of week, day, hour, minute.
const char* kReminders = R"({
  "Title": "Wallet",
  "Items": [
    {"Id": 0, "ParentId": -1, "IsFolder": 1, "Title": "root"},
    {"Id": 1, "ParentId": 0, "IsFolder": 1, "Title": "Bills"},
    {"Id": 2, "ParentId": 1, "IsFolder": 0, "Title": "Rent", "ReminderOn": 1, "ReminderKind": 3,
     "ReminderTime": [2026, 12, 2, 1, 9, 0]},
    {"Id": 3, "ParentId": 0, "IsFolder": 0, "Title": "Dentist", "ReminderOn": 1, "ReminderKind": 0,
     "ReminderTime": [2027, 3, 5, 5, 9, 30]},
    {"Id": 4, "ParentId": 0, "IsFolder": 0, "Title": "Gym", "ReminderOn": 1, "ReminderKind": 2,
     "ReminderTime": [2027, 1, 1, 1, 6, 0], "ReminderDays": 268435456},
    {"Id": 5, "ParentId": 1, "IsFolder": 0, "Title": "Off", "ReminderOn": 0, "ReminderKind": 1,
     "ReminderTime": [2027, 1, 1, 1, 6, 0]}
  ]
})";
} // namespace

TEST_F(Cli, RemindersListsDueItemsAndRecordsOnlyTheStamps) {
    const std::string file = (dir / "r.hlx").string();
    ASSERT_EQ(RunCli({"import", "-", file, "--no-password"}, "", kReminders).code, 0);
    const auto original = ReadBytes(file);
    const std::string due = "2\tWallet/Bills/Rent\n3\tWallet/Dentist\n";

    // Without --record the file stays as it was, so the same items are due again.
    for (int run = 0; run < 2; ++run) {
        // --at sets the moment the scan treats as now, written as YYYY-MM-DD HH:MM.
        const Result r = RunCli({"reminders", file, "--at", "2027-03-05 10:00", "--no-password"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, due);
    }
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    // Before every reminder time: nothing, and still success.
    const Result early = RunCli({"reminders", file, "--at", "2027-03-01 05:59", "--no-password"});
    EXPECT_EQ(early.code, 0);
    EXPECT_EQ(early.out, "");

    const auto before = cli::Json::parse(RunCli({"export", file, "--no-password"}).out);
    const Result recorded =
        RunCli({"reminders", file, "--at", "2027-03-05 10:00", "--record", "--no-password"});
    EXPECT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_EQ(recorded.out, due);
    // Recording saves the file, and the save keeps the previous file as .bak.
    EXPECT_EQ(ReadBytes(file + ".bak"), original);
    // Once stamped, the same items are not due again later that day.
    EXPECT_EQ(RunCli({"reminders", file, "--at", "2027-03-05 23:59", "--no-password"}).out, "");

    // Only the stamps of the reported items changed.
    auto after = cli::Json::parse(RunCli({"export", file, "--no-password"}).out);
    for (int index : {2, 3}) {
        // The stamp is the --at moment in the same six-field form, with 5 as the day of week for
        // that Friday.
        EXPECT_EQ(after["Items"][index]["ReminderLastFired"], cli::Json::parse("[2027, 3, 5, 5, 10, 0]"));
        // Copying the old stamps back lets one comparison show that nothing else changed.
        after["Items"][index]["ReminderLastFired"] = before["Items"][index]["ReminderLastFired"];
    }
    EXPECT_EQ(after, before);

    // The monthly reminder comes back next month; the Monday one on a Monday.
    EXPECT_EQ(RunCli({"reminders", file, "--at", "2027-04-05 09:00", "--no-password"}).out,
              "2\tWallet/Bills/Rent\n4\tWallet/Gym\n");

    // Each string breaks the format once: a day that does not exist, single-digit fields, hour 24,
    // a T separator, seconds, and a leading space.
    for (const char* bad : {"2027-02-29 10:00", "2027-3-5 10:00", "2027-03-05 24:00", "2027-03-05T10:00",
                            "2027-03-05 10:00:00", " 2027-03-05 10:00"}) {
        const Result r = RunCli({"reminders", file, "--at", bad, "--no-password"});
        EXPECT_EQ(r.code, cli::ExitUsage) << bad;
    }
}

TEST_F(Cli, RemindersDoNotRecordOverAFileSavedMeanwhile) {
    const std::string file = (dir / "r.hlx").string();
    const std::string newer = (dir / "newer.hlx").string();
    ASSERT_EQ(RunCli({"import", "-", file, "--no-password"}, "", kReminders).code, 0);
    std::string edited = kReminders;
    // 9 is the length of "Dentist" with its quotes, so only that title value is replaced.
    edited.replace(edited.find("\"Dentist\""), 9, "\"Dentist, moved to Friday\"");
    ASSERT_EQ(RunCli({"import", "-", newer, "--no-password"}, "", edited).code, 0);
    const auto saved = ReadBytes(newer);

    // The application saves while the tool waits for the password, before the file is read.
    std::ostringstream out, err;
    // The prompt callback overwrites the file with the newer version, then answers with the empty
    // string, which opens files imported with --no-password.
    cli::Io io{out, err, nullptr, [&](const char*) -> std::optional<std::string> {
                   WriteBytes(file, saved);
                   return std::string();
               }};
    EXPECT_EQ(cli::Run({"reminders", file, "--at", "2027-03-05 10:00", "--record"}, io), cli::ExitFailure);
    // The listing shows the newer title, yet --record is refused, the run fails, and the newer
    // bytes stay in place.
    EXPECT_EQ(out.str(), "2\tWallet/Bills/Rent\n3\tWallet/Dentist, moved to Friday\n");
    EXPECT_NE(err.str().find("not recorded"), std::string::npos) << err.str();
    EXPECT_EQ(ReadBytes(file), saved);
}

// Another program (the application, a sync tool) rewrites the file while the tool waits for the
// password: writing back what the tool read would throw that version away.
TEST_F(Cli, PasswdAndAttachDoNotSaveOverAFileChangedMeanwhile) {
    const auto file = dir / "scan.bin";
    WriteBytes(file, {1, 2, 3});
    const auto original = ReadBytes(db);
    const std::vector<std::vector<std::string>> commands = {{"passwd", db}, {"attach", db, "5", file.string()}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        std::ostringstream out, err;
        int asked = 0;
        // At the first prompt the callback writes a temporary file and renames it over the
        // database, as a save does. It answers pw first and new after that.
        cli::Io io{out, err, nullptr, [&](const char*) -> std::optional<std::string> {
                       // The other program replaces the file as a save does, while the tool waits.
                       if (asked++ == 0) {
                           WriteBytes(dir / "other.tmp", original);
                           std::filesystem::rename(dir / "other.tmp", db);
                       }
                       return std::string(asked == 1 ? "pw" : "new");
                   }};
        EXPECT_EQ(cli::Run(command, io), cli::ExitFailure) << err.str();
        EXPECT_NE(err.str().find("was changed by another program"), std::string::npos) << err.str();
        // The replacement held the same bytes, so the refusal comes from the file being replaced,
        // not from any change of content.
        EXPECT_EQ(ReadBytes(db), original);
        EXPECT_FALSE(std::filesystem::exists(db + ".bak"));
    }
    // Left alone, both go through.
    EXPECT_EQ(RunCli({"passwd", db}, "pw\nnew one\nnew one\n").code, 0);
    EXPECT_EQ(RunCli({"attach", db, "5", file.string()}, "new one\n").code, 0);
}

TEST_F(Cli, AttachReplacesANotesFileThroughTheSavePath) {
    // Each byte is i * 31 cut to eight bits, so the pattern repeats only every 256 bytes and a
    // shifted or cut copy would not compare equal.
    std::vector<std::uint8_t> bytes(1234);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31);
    const auto file = dir / "report.pdf";
    WriteBytes(file, bytes);
    const auto before = ReadBytes(db);
    Result r = RunCli({"attach", db, "5", file.string()}, "pw\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "w.hlx.bak"), before);

    // The counterpart gives the same bytes back, in a file only its owner can read.
    const auto out = dir / "out.pdf";
    ASSERT_EQ(RunCli({"attachment", db, "5", out.string()}, "pw\n").code, 0);
    EXPECT_EQ(ReadBytes(out), bytes);
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto item = cli::Json::parse(RunCli({"export", db}, "pw\n").out)["Items"][3];
    EXPECT_EQ(item["AttachName"], "report.pdf");
    EXPECT_EQ(item["AttachSize"], 1234);

    // Above 50 MB the caller says that it means it.
    const auto big = dir / "big.bin";
    WriteBytes(big, {});
    // 51ull << 20 is 51 MB, just above the limit; resize_file makes the file that large without
    // the test writing the bytes.
    std::filesystem::resize_file(big, 51ull << 20);
    r = RunCli({"attach", db, "5", big.string(), "--large"}, "pw\n");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(RunCli({"attachment", db, "5", out.string()}, "pw\n").code, 0);
    EXPECT_EQ(std::filesystem::file_size(out), 51u << 20);
}

TEST_F(Cli, AttachRefusesWhatItCannotKeepAndLeavesTheDatabaseAsItWas) {
    const auto small = dir / "small.txt";
    WriteBytes(small, {1, 2, 3});
    // Grows an empty file to size with resize_file, so the 60 MB and 4 GB cases need no data
    // written.
    auto sparse = [&](const char* name, std::uint64_t size) {
        const auto path = dir / name;
        WriteBytes(path, {});
        std::filesystem::resize_file(path, size);
        return path.string();
    };
    // Item 1 is a folder, and a folder path cannot be attached. 60 MB needs --large, and 4 GB or
    // more is refused even with it. 4ull << 30 needs the 64-bit type to avoid overflow.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"1", small.string()}, 1, "is a folder"},
        {{"99", small.string()}, 1, "no item with Id 99"},
        {{"5", (dir / "gone.txt").string()}, 2, "gone.txt was not found."},
        {{"5", dir.path().string()}, 2, "was denied."},
        {{"5", sparse("big.bin", 60ull << 20)}, 1, "big.bin is 60 MB."},
        {{"5", sparse("huge.bin", 4ull << 30), "--large"}, 1, "a file of 4 GB or more"},
        {{"x", small.string()}, 64, "ID must be a whole number"},
    };
    const auto before = ReadBytes(db);
    for (const auto& c : cases) {
        std::vector<std::string> args{"attach", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCli(args, "pw\n");
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(db), before) << c.message;
    }
    // No case reached a save, so no backup exists.
    EXPECT_FALSE(std::filesystem::exists(dir / "w.hlx.bak"));
}

TEST_F(Cli, PipedImportNeedsAPasswordSource) {
    const std::string out = (dir / "piped.hlx").string();
    // The JSON takes standard input to its end: no password can follow it there.
    for (const std::string& input : {std::string(kSample), std::string(kSample) + "\ns3cret\n"}) {
        const Result r = RunBinary({"import", "-", out}, input, dir);
        EXPECT_EQ(r.code, 64) << r.err;
        EXPECT_NE(r.err.find("--password-file"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    const std::string pwFile = (dir / "pw.txt").string();
    // Only the first line is the password, and its \r\n ending is dropped.
    WriteText(pwFile, "s3cret\r\nnot this line\n");
    Result r = RunBinary({"import", "-", out, "--password-file", pwFile}, kSample, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    r = RunBinary({"ls", out, "--password-file", pwFile}, "", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "[0] Wallet");
    // Without a password file, ls reads the password from the pipe; --no-password tries the empty
    // password and fails with 3.
    EXPECT_EQ(RunBinary({"ls", out}, "s3cret\n", dir).code, 0);
    EXPECT_EQ(RunBinary({"ls", out, "--no-password"}, "", dir).code, 3);
}

TEST_F(Cli, PipedPasswdNeedsAllThreeLines) {
    // Input that ends early changes nothing; before, two missing lines read as an empty password.
    const auto before = ReadBytes(db);
    Result r;
    // Empty input, one line and two lines each stop short of the three lines passwd reads; each
    // run fails with 1 and writes nothing.
    for (const char* input : {"", "pw\n", "pw\nnew\n"}) {
        r = RunBinary({"passwd", db}, input, dir);
        EXPECT_EQ(r.code, 1) << input;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(db), before) << input;
    }
    const std::string pwFile = (dir / "pw.txt").string();
    WriteText(pwFile, "pw\n");
    // The current password comes from the file, so the pipe carries only the new one, twice.
    EXPECT_EQ(RunBinary({"passwd", db, "--password-file", pwFile}, "n2\nn2\n", dir).code, 0);
    EXPECT_EQ(RunBinary({"ls", db}, "n2\n", dir).code, 0);
    // Explicit empty lines still remove the password.
    EXPECT_EQ(RunBinary({"passwd", db}, "n2\n\n\n", dir).code, 0);
    r = RunBinary({"ls", db, "--no-password"}, "", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "[0] Wallet (the password is not set)");
}

// A missing file is reported by name, and an empty one has no password line. --password-file with
// --no-password is a usage error, as is the option with no value.
TEST_F(Cli, PasswordFileProblemsAreReported) {
    const std::string empty = (dir / "empty.txt").string();
    WriteText(empty, "");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"ls", db, "--password-file", (dir / "none.txt").string()}, 2, "none.txt: "},
        {{"ls", db, "--password-file", empty}, 2, "no password line"},
        {{"ls", db, "--password-file", empty, "--no-password"}, 64, "exclude each other"},
        {{"ls", db, "--password-file"}, 64, "needs a value"},
        {{"import", "-", (dir / "x.hlx").string(), "--password-file", empty}, 2, "no password line"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, "pw\n", kSample);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The import that failed on its empty password file created no output.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.hlx"));
}

TEST_F(Cli, ListAndFindEndOnCraftedParentLinks) {
    // Item -1 (the top level's key) under the root, a two-item cycle and an item under itself.
    const std::string json = R"({"Title": "T", "Items": [
        {"Id": 0, "ParentId": -1, "IsFolder": 1, "Title": "root"},
        {"Id": -1, "ParentId": 0, "IsFolder": 1, "Title": "loop"},
        {"Id": 1, "ParentId": 0, "IsFolder": 0, "Title": "note loop"},
        {"Id": 2, "ParentId": 3, "IsFolder": 1, "Title": "a loop"},
        {"Id": 3, "ParentId": 2, "IsFolder": 1, "Title": "b loop"},
        {"Id": 4, "ParentId": 4, "IsFolder": 1, "Title": "self loop"}]})";
    const std::string crafted = (dir / "crafted.hlx").string();
    ASSERT_EQ(RunCli({"import", "-", crafted, "--no-password"}, "", json).code, 0);
    Result r = RunCli({"ls", crafted, "--no-password"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Only items reached from the root are listed. -1 and 1 sit under the root, while the cycle of
    // 2 and 3 and item 4 under itself are never reached, and the walk still ends.
    EXPECT_EQ(r.out, "[0] T (the password is not set)\n  [-1] loop\n  [1] note loop\n");
    r = RunCli({"find", crafted, "loop", "--no-password"});
    EXPECT_EQ(r.code, 0) << r.err;
    // find searches the same reachable items, so the loop titles inside the cycles are not found.
    EXPECT_EQ(r.out, "-1\tT/loop\n1\tT/note loop\n");
}
