/*
 * Tests the path, size and port helpers of FtpPaths and the two listing parsers of ListingParser.
 * Each test feeds literal inputs to one free function and compares its result, so no server or
 * file is involved. The listing tests also fix which entries a parser drops and how a modification
 * time is derived.
 */
#include <gtest/gtest.h>

#include "ftp/FtpPaths.h"
#include "ftp/ListingParser.h"

namespace hl::ftp {
namespace {

// BackupPath puts "_old" before a final ".hlx" of any case in the last component. A ".hlx" in a
// folder name, or one followed by another extension as in "a.hlx.part", is left alone, and "_old"
// goes on the very end instead.
TEST(FtpPaths, BackupNameChangesOnlyTheFinalExtension) {
    const struct {
        const char* path;
        const char* backup;
    } cases[] = {
        {"/notes.hlx", "/notes_old.hlx"},
        {"/NOTES.HLX", "/NOTES_old.hlx"},
        {"/db.hlx.store/notes.hlx", "/db.hlx.store/notes_old.hlx"},
        {"/home/u/my.hlx.files/a.hlx", "/home/u/my.hlx.files/a_old.hlx"},
        // Without the extension the backup must still differ from the file itself.
        {"/db.hlx.store/notes", "/db.hlx.store/notes_old"},
        {"plain", "plain_old"},
        {"a.hlx.part", "a.hlx.part_old"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupPath(c.path), c.backup) << c.path;
}

// RenameTarget turns each space into an underscore and adds ".hlx" unless the name already ends in
// it in any case, so "a.hlx.bak" gains a second extension.
TEST(FtpPaths, RenameTargetMendsOnlyTheEnteredName) {
    const struct {
        const char* entered;
        const char* stored;
    } cases[] = {
        {"work", "work.hlx"},           {"work.hlx", "work.hlx"},
        {"Work.HLX", "Work.HLX"},       {"my notes 2", "my_notes_2.hlx"},
        {"a.hlx.bak", "a.hlx.bak.hlx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameTarget(c.entered), c.stored) << c.entered;
    // The folder keeps its spaces: only the name is mended.
    EXPECT_EQ(RemotePath("my folder", RenameTarget("new name")), "my folder/new_name.hlx");
}

TEST(FtpPaths, FolderAndRemotePath) {
    // TrimFolder drops a single trailing slash or backslash, so "dbs//" keeps one. RemotePath with
    // an empty folder gives a rooted path.
    EXPECT_EQ(TrimFolder("dbs/"), "dbs");
    EXPECT_EQ(TrimFolder("dbs//"), "dbs/");
    EXPECT_EQ(TrimFolder("dbs\\"), "dbs");
    EXPECT_EQ(TrimFolder("/"), "");
    EXPECT_EQ(TrimFolder(""), "");
    EXPECT_EQ(RemotePath("", "a.hlx"), "/a.hlx");
    EXPECT_EQ(RemotePath("dbs", "a.hlx"), "dbs/a.hlx");
}

TEST(FtpPaths, SizeTextUsesTheWholeSize) {
    EXPECT_EQ(SizeText(0), "0 B");
    EXPECT_EQ(SizeText(1023), "1023 B");
    // Kb is whole division by 1024, so 2047 / 1024 = 1, and 2^32 + 1024 gives 4194304 + 1.
    EXPECT_EQ(SizeText(1024), "1 Kb");
    EXPECT_EQ(SizeText(2047), "1 Kb");
    // Above 4 GiB the low 32 bits alone would say 1 Kb.
    EXPECT_EQ(SizeText((std::uint64_t{1} << 32) + 1024), "4194305 Kb");
}

TEST(FtpListing, MlsdKeepsFilesWithSizeAndUtcTime) {
    // Only type=file entries are kept, in listing order. Fact names match in any case, the name
    // after "; " keeps its spaces, a size past 32 bits stays whole, and a missing modify gives 0.
    const auto files = ParseMlsd("type=cdir;modify=20240101000000; .\r\n"
                                 "type=dir;modify=20240101000000; sub.hlx\r\n"
                                 "type=file;size=5000000000;modify=20240229123456;perm=r; big one.hlx\r\n"
                                 "Type=File;Size=7; small.hlx\r\n"
                                 "garbage\r\n");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "big one.hlx");
    EXPECT_EQ(files[0].size, 5000000000u);
    EXPECT_EQ(files[0].modified, 1709210096); // 2024-02-29 12:34:56 UTC
    EXPECT_EQ(files[1].name, "small.hlx");
    EXPECT_EQ(files[1].size, 7u);
    EXPECT_EQ(files[1].modified, 0);
}

// A hostile server lists names that would end or change a later command, or leave the folder.
TEST(FtpListing, NamesACommandCannotUseAsTheyStandAreLeftOut) {
    const std::string bad[] = {
        "a\rDELE x.hlx", "tab\there.hlx", "del\x7f.hlx", "../up.hlx", "sub/in.hlx", "..", "."};
    // Each bad name is tried in both an MLSD line and a Unix LIST line, and both parsers must drop
    // it, while a name with a plain space is still accepted.
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ParseMlsd("type=file;size=1; " + name + "\r\n").empty());
        EXPECT_TRUE(ParseList("-rw-r--r-- 1 u g 1 Mar 03 2019 " + name + "\r\n", 1709210096).empty());
    }
    EXPECT_EQ(ParseMlsd("type=file;size=1; fine name.hlx\r\n").size(), 1u);
}

TEST(FtpListing, UnixListWithAndWithoutYear) {
    const std::time_t now = 1709210096; // 2024-02-29 12:34:56 UTC
    // The total line, the directory and the symlink are dropped. A date without a year takes the
    // year of now unless that would lie after now: Dec 31 of 2024 is past Feb 29, so 2023 is used.
    // A year in place of the time gives midnight UTC.
    const auto files = ParseList("total 12\r\n"
                                 "drwxr-xr-x 2 u g 4096 Jan 01 10:00 folder.hlx\r\n"
                                 "-rw-r--r-- 1 u g 1234 Feb 28 09:15 two  spaces.hlx\r\n"
                                 "-rw-r--r-- 1 u g 99 Dec 31 23:59 last year.hlx\r\n"
                                 "-rw-r--r-- 1 u g 5 Mar 03 2019 old.hlx\r\n"
                                 "lrwxrwxrwx 1 u g 5 Mar 03 2019 link.hlx -> old.hlx\r\n",
                                 now);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "two  spaces.hlx");
    EXPECT_EQ(files[0].size, 1234u);
    EXPECT_EQ(files[0].modified, 1709111700); // 2024-02-28 09:15 UTC
    EXPECT_EQ(files[1].name, "last year.hlx");
    EXPECT_EQ(files[1].modified, 1704067140); // 2023-12-31 23:59 UTC
    EXPECT_EQ(files[2].name, "old.hlx");
    EXPECT_EQ(files[2].modified, 1551571200); // 2019-03-03 00:00 UTC
}

} // namespace
} // namespace hl::ftp

namespace hl::ftp {
namespace {

// Leading blanks and one sign are read and trailing text is ignored. Text with no digits gives 0,
// and a value beyond int clamps to its limit.
TEST(FtpPaths, PortTextReadsLikeASignedNumber) {
    const struct {
        const char* text;
        int port;
    } cases[] = {{"21", 21},
                 {"", 0},
                 {"abc", 0},
                 {" 2121x", 2121},
                 {"-5", -5},
                 {"+990", 990},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
}

} // namespace
} // namespace hl::ftp
