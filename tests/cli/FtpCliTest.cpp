// hushledger-cli ftp, run as a shell runs it, against a real FTP server.
#ifdef HL_CLI_BINARY

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "FtpTestServer.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Result of one run of the tool. code stays -1 when the spawn fails or the child ends without
// exiting by itself, such as on a signal.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Reads a whole file as text; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FtpCliTest : public ::testing::Test {
protected:
    // The server member is built before SetUp runs, so a port of 0 or less means it failed to
    // start and the test stops here. The password file holds "secret\n" until a test rewrites it.
    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "the test FTP server did not start";
        WriteSettings(server.port(), "");
        std::ofstream(home / "pw") << "secret\n";
    }

    // Rewrites the whole settings file each call, so a later call replaces the port and drops any
    // earlier extra lines. The path lies under the XDG_CONFIG_HOME that Run gives the tool.
    void WriteSettings(int port, const std::string& extra) {
        fs::create_directories(home / "config" / "Tarnwicke");
        std::ofstream(home / "config" / "Tarnwicke" / "Tarnwicke Hushledger.ini")
            << "[Settings]\nFTPHost=127.0.0.1\nFTPPort=" << port << "\nFTPLogin=user\n"
            << extra;
    }

    // Runs the tool in its own home, without a session bus, in the local folder.
    Outcome Run(std::vector<std::string> args, bool withPassword = true) {
        // The binary path serves as both argv[0] and the path posix_spawn starts, so PATH is not
        // searched.
        args.insert(args.begin(), HL_CLI_BINARY);
        // The password option goes after the command's own arguments.
        if (withPassword) {
            args.push_back("--ftp-password-file");
            args.push_back((home / "pw").string());
        }
        // The child gets only these three variables, not this process's environment.
        std::vector<std::string> env = {"HOME=" + home.path().string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "PATH=/usr/bin:/bin"};
        // argv and envp point into the strings of args and env, which must outlive the posix_spawn
        // call; each array ends in a null pointer.
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The output files are truncated on every run, so an Outcome shows only its own run.
        const std::string out = (home / "out").string(), err = (home / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is /dev/null, so any read of it meets end of input at once instead of
        // waiting.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child starts in the local folder, so a bare name such as "a.hlx" names a file there.
        // This call is a non-standard extension.
        posix_spawn_file_actions_addchdir_np(&actions, local.path().c_str());
        pid_t pid = -1;
        Outcome result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = ReadText(out);
        result.err = ReadText(err);
        return result;
    }

    FtpTestServer server;
    TempDir home, local;
};

// The second put replaces a.hlx and keeps the former copy as a_old.hlx: {4,5,6,7} against {1,2,3}.
// get into an existing copy.hlx keeps the earlier one as copy_old.hlx the same way.
TEST_F(FtpCliTest, PutListGetMoveAndRemove) {
    Outcome r = Run({"ftp", "ls"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");

    WriteBytes(local / "a.hlx", {1, 2, 3});
    ASSERT_EQ(Run({"ftp", "put", "a.hlx"}).code, 0);
    WriteBytes(local / "a.hlx", {4, 5, 6, 7});
    r = Run({"ftp", "put", (local / "a.hlx").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(server.home() / "a.hlx"), (std::vector<std::uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(ReadBytes(server.home() / "a_old.hlx"), (std::vector<std::uint8_t>{1, 2, 3}));

    r = Run({"ftp", "ls"});
    ASSERT_EQ(r.code, 0) << r.err;
    // ls prints a name, a tab, the size and a tab per line; "a.hlx\t4\t" is exactly 8 characters.
    EXPECT_EQ(r.out.substr(0, 8), "a.hlx\t4\t");
    EXPECT_NE(r.out.find("\na_old.hlx\t3\t"), std::string::npos) << r.out;

    ASSERT_EQ(Run({"ftp", "get", "a_old.hlx", "copy.hlx"}).code, 0);
    ASSERT_EQ(Run({"ftp", "get", "a.hlx", "copy.hlx"}).code, 0);
    EXPECT_EQ(ReadBytes(local / "copy.hlx"), (std::vector<std::uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(ReadBytes(local / "copy_old.hlx"), (std::vector<std::uint8_t>{1, 2, 3}));

    // The name "older one" is stored as older_one.hlx: the space becomes an underscore and the
    // extension is added.
    ASSERT_EQ(Run({"ftp", "mv", "a_old.hlx", "older one"}).code, 0);
    EXPECT_TRUE(fs::exists(server.home() / "older_one.hlx"));
    ASSERT_EQ(Run({"ftp", "rm", "older_one.hlx"}).code, 0);
    EXPECT_FALSE(fs::exists(server.home() / "older_one.hlx"));
}

// "my db.hlx" exists locally, so its put fails on the name and not on a missing file. That gives
// 1, while an absent file gives 2 and a usage error gives 64. Each failure must also write
// something to standard error.
TEST_F(FtpCliTest, ExitCodesTellFailuresApart) {
    WriteBytes(local / "my db.hlx", {1});
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"ftp", "rm", "missing.hlx"}, 1}, {{"ftp", "put", "my db.hlx"}, 1},
        {{"ftp", "put", "absent.hlx"}, 2}, {{"ftp"}, 64},
        {{"ftp", "get", "a.hlx"}, 64},     {{"ftp", "frobnicate"}, 64},
    };
    for (const auto& c : cases) {
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_NE(Run({"ftp", "put", "my db.hlx"}).err.find("The file name cannot contain spaces."),
              std::string::npos);

    // A wrong password and a server that is not there both say "cannot connect".
    std::ofstream(home / "pw") << "wrong\n";
    // The password file now holds "wrong" and stays so for the closed-port run too, where the
    // server is absent anyway.
    EXPECT_EQ(Run({"ftp", "ls"}).code, 10);
    WriteSettings(ClosedPort(), "");
    EXPECT_EQ(Run({"ftp", "ls"}).code, 10);
}

} // namespace

#endif
