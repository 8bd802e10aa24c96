#include <gtest/gtest.h>

#include "CleanRun.h"
#include "ManPage.h"
#include "TempDir.h"

namespace {

// --help and --version answer on standard output, exit 0, and touch nothing: not the settings,
// not the terminal, not the secret store.
TEST(CliCommandLine, HelpAndVersionAnswerWithoutTouchingFiles) {
    TempDir dir;
    const auto home = dir / "home";
    std::filesystem::create_directory(home);

    const CleanRunResult version = RunClean(HL_CLI_BINARY, {"--version"}, home);
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("hushledger-cli ") + HL_PROJECT_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"ftp", "--help"}}) {
        const CleanRunResult help = RunClean(HL_CLI_BINARY, args, home);
        EXPECT_EQ(help.code, 0) << args.front();
        EXPECT_EQ(help.out.rfind("usage: hushledger-cli ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("exit codes:"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(home));
}

// The manual page keeps up with the tool: every command, option and exit code its own usage
// lists (and that of its ftp commands) has an entry there.
TEST(CliCommandLine, ManPageHasEveryCommandOptionAndExitCodeOfTheUsage) {
    const ManPage page(std::filesystem::path(HL_MAN_DIR) / "hushledger-cli.1.in");
    ASSERT_TRUE(page.Read());
    TempDir dir;
    const auto home = dir / "home";
    std::filesystem::create_directory(home);
    struct Usage {
        std::vector<std::string> args;
        std::string commandPrefix;
    };
    for (const Usage& usage : {Usage{{"--help"}, ""}, Usage{{"ftp", "--help"}, "ftp "}}) {
        const UsageListing listed = ReadUsage(RunClean(HL_CLI_BINARY, usage.args, home).out);
        // Guards the parsing of the usage itself: too little found would pass unseen.
        ASSERT_GE(listed.commands.size(), 5u);
        ASSERT_GE(listed.options.size(), 2u);
        ASSERT_GE(listed.exitCodes.size(), 4u);
        for (const std::string& command : listed.commands)
            EXPECT_TRUE(page.HasTagStarting(usage.commandPrefix + command)) << usage.commandPrefix + command;
        for (const std::string& option : listed.options)
            EXPECT_TRUE(page.HasTagNaming(option)) << option;
        const auto& codes = page.Tags("EXIT STATUS");
        for (const std::string& code : listed.exitCodes)
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << "exit code " << code;
    }
}

} // namespace
