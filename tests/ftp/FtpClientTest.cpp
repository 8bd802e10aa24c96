#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "FtpTestServer.h"
#include "TempDir.h"
#include "ftp/FtpClient.h"

namespace hl::ftp {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every file below a folder with its bytes, to compare a whole side before and after.
std::map<std::string, Bytes> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder and directories are skipped, so two snapshots compare
    // equal only when every file and its bytes match.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    return files;
}

Account AccountFor(const FtpTestServer& server, const std::string& folder = "") {
    // An empty folder means the server's home folder.
    Account account;
    account.host = "127.0.0.1";
    account.port = server.port();
    account.login = "user";
    account.password = "secret";
    account.folder = folder;
    account.connectTimeout = 10;
    account.stallTimeout = 10;
    return account;
}

class FtpClientTest : public ::testing::Test {
protected:
    // A port of zero or less means the server process did not start, so every later step would
    // fail anyway.
    void SetUp() override { ASSERT_GT(server.port(), 0) << "the test FTP server did not start"; }
    FtpTestServer server;
    TempDir local;
};

TEST_F(FtpClientTest, ListsDatabaseFilesSortedWithSizesAndTimes) {
    Client client(AccountFor(server, "dbs"));
    fs::create_directory(server.home() / "dbs");
    // The stale entry shows that List replaces the vector's contents rather than appending to it.
    std::vector<RemoteFile> files = {{"stale", 1, 1}};
    Result result = client.List(files);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_TRUE(files.empty()) << "an empty folder is an empty list, not an error";
    EXPECT_FALSE(result.encrypted);

    // Only the two regular .hlx files in the folder are listed. The extension match ignores case,
    // while notes.txt, the sub.hlx directory and the b.hlx outside the folder are all left out.
    WriteBytes(server.home() / "dbs" / "b.hlx", RandomBytes(3000, 1));
    WriteBytes(server.home() / "dbs" / "A.HLX", RandomBytes(10, 2));
    WriteBytes(server.home() / "dbs" / "notes.txt", RandomBytes(10, 3));
    WriteBytes(server.home() / "b.hlx", RandomBytes(10, 4)); // outside the folder
    fs::create_directory(server.home() / "dbs" / "sub.hlx");
    result = client.List(files);
    ASSERT_TRUE(result.ok()) << result.detail;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "A.HLX");
    EXPECT_EQ(files[0].size, 10u);
    EXPECT_EQ(files[1].name, "b.hlx");
    EXPECT_EQ(files[1].size, 3000u);
    // The file was just written, so its modification time is within 120 seconds of now.
    EXPECT_LT(std::abs(files[1].modified - std::time(nullptr)), 120);

    // Active mode: the server connects back for the data.
    Account active = AccountFor(server, "dbs");
    active.passive = false;
    result = Client(active).List(files);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(files.size(), 2u);

    // A missing folder is Failed, not ConnectFailed: the login itself still succeeds.
    Client missing(AccountFor(server, "nowhere"));
    EXPECT_EQ(missing.List(files).outcome, Outcome::Failed);
}

TEST_F(FtpClientTest, ListFallsBackToListWhenTheServerHasNoMlsd) {
    // With MLSD disabled the client parses plain LIST output, including a name with a space.
    FtpTestServer old({"--no-mlsd"});
    ASSERT_GT(old.port(), 0);
    WriteBytes(old.home() / "my notes.hlx", RandomBytes(2048, 5));
    std::vector<RemoteFile> files;
    const Result result = Client(AccountFor(old)).List(files);
    ASSERT_TRUE(result.ok()) << result.detail;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "my notes.hlx");
    EXPECT_EQ(files[0].size, 2048u);
}

TEST_F(FtpClientTest, UploadKeepsThePreviousCopyUnderTheOldName) {
    Client client(AccountFor(server));
    // v3 is empty, to show that a zero-byte file uploads too.
    const Bytes v1 = RandomBytes(70000, 10), v2 = RandomBytes(1234, 11), v3 = RandomBytes(0, 12);
    for (const Bytes* version : {&v1, &v2, &v3}) {
        WriteBytes(local / "n.hlx", *version);
        const Result result = client.Upload((local / "n.hlx").string(), "n.hlx");
        ASSERT_TRUE(result.ok()) << result.detail;
    }
    // Trace: v1 creates n.hlx. v2 moves v1 to n_old.hlx and writes v2. v3 moves v2 over the old
    // copy and writes v3. Only the latest previous copy survives.
    EXPECT_EQ(Snapshot(server.home()), (std::map<std::string, Bytes>{{"n.hlx", v3}, {"n_old.hlx", v2}}));
}

TEST_F(FtpClientTest, DownloadKeepsTheLocalCopyUnderTheOldName) {
    Client client(AccountFor(server, "dbs"));
    fs::create_directory(server.home() / "dbs");
    const Bytes remote = RandomBytes(150000, 20), mine = RandomBytes(500, 21);
    WriteBytes(server.home() / "dbs" / "n.hlx", remote);
    // First download: nothing to keep.
    Result result = client.Download("n.hlx", (local / "fresh.hlx").string());
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(Snapshot(local.path()), (std::map<std::string, Bytes>{{"fresh.hlx", remote}}));

    WriteBytes(local / "fresh.hlx", mine);
    uint64_t lastTotal = 0;
    result =
        client.Download("n.hlx", (local / "fresh.hlx").string(), [&](std::uint64_t, std::uint64_t total) {
            lastTotal = total;
            return true;
        });
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(lastTotal, remote.size());
    EXPECT_EQ(Snapshot(local.path()),
              (std::map<std::string, Bytes>{{"fresh.hlx", remote}, {"fresh_old.hlx", mine}}));
}

TEST_F(FtpClientTest, RenameAndDelete) {
    Client client(AccountFor(server));
    const Bytes a = RandomBytes(100, 30);
    WriteBytes(server.home() / "a.hlx", a);
    Result result = client.Rename("a.hlx", "b c.hlx");
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(Snapshot(server.home()), (std::map<std::string, Bytes>{{"b c.hlx", a}}));
    EXPECT_EQ(client.Rename("missing.hlx", "x.hlx").outcome, Outcome::Failed);
    // A rename never replaces another file.
    const Bytes other = RandomBytes(50, 31);
    WriteBytes(server.home() / "other.hlx", other);
    // Renaming onto an existing name fails and leaves both files as they were.
    EXPECT_EQ(client.Rename("b c.hlx", "other.hlx").outcome, Outcome::Failed);
    EXPECT_EQ(Snapshot(server.home()), (std::map<std::string, Bytes>{{"b c.hlx", a}, {"other.hlx", other}}));
    fs::remove(server.home() / "other.hlx");

    result = client.Delete("b c.hlx");
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_TRUE(Snapshot(server.home()).empty());
    // Deleting a file that is already gone is Failed.
    EXPECT_EQ(client.Delete("b c.hlx").outcome, Outcome::Failed);
}

// Each fault must leave both sides exactly as they were, and no temporary file behind.
TEST_F(FtpClientTest, FaultsLeaveBothSidesAsTheyWere) {
    // Each case starts a fresh faulty server and local folder, so one fault cannot affect another.
    enum Op { Upload, Download, Delete, Rename };
    const struct {
        const char* what;
        std::vector<std::string> switches;
        Op op;
        Outcome expected;
    } cases[] = {
        {"upload, connection dropped", {"--drop-after", "40000"}, Upload, Outcome::Failed},
        {"download, connection dropped", {"--drop-after", "40000"}, Download, Outcome::Failed},
        {"upload, server stalls", {"--stall-after", "40000"}, Upload, Outcome::Failed},
        {"download, server stalls", {"--stall-after", "40000"}, Download, Outcome::Failed},
        {"upload, old copy cannot be moved", {"--fail-rnfr", "n.hlx"}, Upload, Outcome::Failed},
        {"delete refused", {"--fail-dele", "n.hlx"}, Delete, Outcome::Failed},
        {"rename refused", {"--fail-rnfr", "n.hlx"}, Rename, Outcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer faulty(c.switches);
        ASSERT_GT(faulty.port(), 0);
        TempDir mine;
        WriteBytes(faulty.home() / "n.hlx", RandomBytes(300000, 40));
        // Both sides also hold an _old copy, so a failed transfer is seen to leave the kept copies
        // alone as well.
        WriteBytes(faulty.home() / "n_old.hlx", RandomBytes(1000, 41));
        WriteBytes(mine / "n.hlx", RandomBytes(200000, 42));
        WriteBytes(mine / "n_old.hlx", RandomBytes(900, 43));
        const auto remoteBefore = Snapshot(faulty.home());
        const auto localBefore = Snapshot(mine.path());

        Account account = AccountFor(faulty);
        // A shorter stall timeout than AccountFor's 10, so the stall cases give up sooner.
        account.stallTimeout = 2;
        Client client(account);
        const std::string localFile = (mine / "n.hlx").string();
        Result result;
        switch (c.op) {
        case Upload:
            result = client.Upload(localFile, "n.hlx");
            break;
        case Download:
            result = client.Download("n.hlx", localFile);
            break;
        case Delete:
            result = client.Delete("n.hlx");
            break;
        case Rename:
            result = client.Rename("n.hlx", "m.hlx");
            break;
        }
        EXPECT_EQ(result.outcome, c.expected) << result.detail;
        EXPECT_EQ(Snapshot(faulty.home()), remoteBefore);
        EXPECT_EQ(Snapshot(mine.path()), localBefore);
    }
}

TEST_F(FtpClientTest, CancelStopsATransferAndKeepsTheFiles) {
    FtpTestServer slow({"--stall-after", "100000"});
    ASSERT_GT(slow.port(), 0);
    WriteBytes(slow.home() / "n.hlx", RandomBytes(400000, 50));
    WriteBytes(local / "n.hlx", RandomBytes(300000, 51));
    const auto remoteBefore = Snapshot(slow.home());
    const auto localBefore = Snapshot(local.path());
    Client client(AccountFor(slow));
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        bool sawBytes = false;
        // Allows the transfer until the first progress report with bytes done, then returns false
        // to cancel it.
        auto cancelOnceMoving = [&](std::uint64_t done, std::uint64_t) {
            sawBytes = sawBytes || done > 0;
            return !sawBytes;
        };
        const std::string file = (local / "n.hlx").string();
        const Result result = upload ? client.Upload(file, "n.hlx", cancelOnceMoving)
                                     : client.Download("n.hlx", file, cancelOnceMoving);
        // A cancel is reported as Cancelled, distinct from Failed, and still leaves both sides
        // untouched.
        EXPECT_EQ(result.outcome, Outcome::Cancelled) << result.detail;
        EXPECT_TRUE(sawBytes);
        EXPECT_EQ(Snapshot(slow.home()), remoteBefore);
        EXPECT_EQ(Snapshot(local.path()), localBefore);
    }
}

TEST_F(FtpClientTest, ConnectionFailures) {
    std::vector<RemoteFile> files;
    Account refused = AccountFor(server);
    // Nothing listens on this port, so the connect fails; a wrong password below is reported the
    // same way.
    refused.port = ClosedPort();
    EXPECT_EQ(Client(refused).List(files).outcome, Outcome::ConnectFailed);

    Account wrongPassword = AccountFor(server);
    wrongPassword.password = "wrong";
    EXPECT_EQ(Client(wrongPassword).List(files).outcome, Outcome::ConnectFailed);

    // Anonymous logins ignore the login and password given.
    WriteBytes(server.home() / "a.hlx", RandomBytes(5, 60));
    // Copies the wrong-password account, so success shows that the anonymous flag overrides the
    // given credentials.
    Account anonymous = wrongPassword;
    anonymous.anonymous = true;
    const Result result = Client(anonymous).List(files);
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(files.size(), 1u);

    Account tls = AccountFor(server);
    tls.requireTls = true;
    // Requiring TLS from a server that offers none gives TlsMissing instead of falling back to
    // plain FTP.
    EXPECT_EQ(Client(tls).List(files).outcome, Outcome::TlsMissing);
}

TEST(FtpClientTls, UntrustedCertificateIsPinnedAndAChangeRefused) {
    TempDir certs;
    // Both certificates use the same name; the impostor check below relies on their fingerprints
    // differing.
    ASSERT_TRUE(MakeSelfSignedPem(certs / "one.pem", "home-server"))
        << "openssl could not make a certificate";
    ASSERT_TRUE(MakeSelfSignedPem(certs / "two.pem", "home-server"));
    FtpTestServer server({"--tls-cert", (certs / "one.pem").string()});
    ASSERT_GT(server.port(), 0);
    WriteBytes(server.home() / "a.hlx", RandomBytes(5000, 70));

    Account account = AccountFor(server);
    account.requireTls = true;
    std::vector<RemoteFile> files;
    Result result = Client(account).List(files);
    ASSERT_EQ(result.outcome, Outcome::CertUntrusted) << result.detail;
    // 32u * 3 - 1 is 95 characters.
    ASSERT_EQ(result.fingerprint.size(), 32u * 3 - 1) << result.fingerprint;
    const std::string first = result.fingerprint;

    // Pinning the fingerprint reported for the untrusted certificate makes the next connection
    // accept that same certificate.
    account.pinnedKey = first;
    Client pinned(account);
    result = pinned.List(files);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_TRUE(result.encrypted);
    EXPECT_EQ(files.size(), 1u);
    // Transfers run encrypted too.
    WriteBytes(certs / "up.hlx", RandomBytes(80000, 71));
    result = pinned.Upload((certs / "up.hlx").string(), "up.hlx");
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(ReadBytes(server.home() / "up.hlx"), ReadBytes(certs / "up.hlx"));

    FtpTestServer impostor({"--tls-cert", (certs / "two.pem").string()});
    ASSERT_GT(impostor.port(), 0);
    account.port = impostor.port();
    // The account is still pinned to the first certificate, so the impostor is refused. No upload
    // happens, and no .part file is left behind.
    result = Client(account).Upload((certs / "up.hlx").string(), "up.hlx");
    EXPECT_EQ(result.outcome, Outcome::CertChanged);
    EXPECT_EQ(result.fingerprint.size(), first.size());
    EXPECT_NE(result.fingerprint, first);
    EXPECT_FALSE(fs::exists(impostor.home() / "up.hlx.part"));
    EXPECT_FALSE(fs::exists(impostor.home() / "up.hlx"));
}

} // namespace
} // namespace hl::ftp
