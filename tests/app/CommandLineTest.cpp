#include <gtest/gtest.h>

#include "CleanRun.h"
#include "ManPage.h"
#include "TempDir.h"

namespace {

// Answered before the application object: without a display (which would abort the program) and
// without writing the settings or the file association into the home folder.
TEST(AppCommandLine, HelpAndVersionNeedNoDisplayAndTouchNoFiles) {
    TempDir dir;
    const auto home = dir / "home";
    std::filesystem::create_directory(home);

    const CleanRunResult version = RunClean(HL_APP_BINARY, {"--version"}, home);
    EXPECT_EQ(version.code, 0) << version.err;
    EXPECT_EQ(version.out, std::string("hushledger ") + HL_PROJECT_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    // Also when a file is named too: the answer comes first and the file is not opened.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {(dir / "Notes.hlx").string(), "--help"}}) {
        const CleanRunResult help = RunClean(HL_APP_BINARY, args, home);
        EXPECT_EQ(help.code, 0) << args.front() << ": " << help.err;
        EXPECT_EQ(help.out.rfind("usage: hushledger ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(home));
    EXPECT_FALSE(std::filesystem::exists(dir / "Notes.hlx"));
}

TEST(AppCommandLine, ManPageHasEveryOptionAndExitCodeOfTheUsage) {
    const ManPage page(std::filesystem::path(HL_MAN_DIR) / "hushledger.1.in");
    ASSERT_TRUE(page.Read());
    TempDir dir;
    const auto home = dir / "home";
    std::filesystem::create_directory(home);
    const UsageListing listed = ReadUsage(RunClean(HL_APP_BINARY, {"--help"}, home).out);
    // Guards the parsing of the usage itself: too little found would pass unseen.
    for (const char* option : {"-h", "--help", "--version"})
        ASSERT_NE(std::find(listed.options.begin(), listed.options.end(), option), listed.options.end())
            << option;
    ASSERT_GE(listed.exitCodes.size(), 2u);
    for (const std::string& option : listed.options)
        EXPECT_TRUE(page.HasTagNaming(option)) << option;
    const auto& codes = page.Tags("EXIT STATUS");
    for (const std::string& code : listed.exitCodes)
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << "exit code " << code;
}

} // namespace
