/*
 * Tests the FTP settings and manager dialogs through their widgets. The settings test uses an
 * in-memory settings store and a SecretStore, and checks defaults, what OK stores and what a
 * reopened dialog shows. The FtpManagerTest fixture starts a local FtpTestServer and points the
 * settings and password at it. Its tests then drive upload, download, rename, delete, refresh and
 * cancel, waiting with WaitIdle because operations run on while the event loop turns. RandomBytes
 * fills files on both sides so that contents can be compared byte for byte.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "FtpTestServer.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "editing/FtpManagerDlg.h"
#include "editing/FtpSettingsDlg.h"
#include "editing/TextDlg.h"
#include "model/Settings.h"
#include "platform/SecretStore.h"
#include "widgets/SoftKeyBar.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The dialogs keep the password in the secret store under its FTP key, not in the settings.
QString Password(SecretStore& secrets) {
    return secrets.Read(QString::fromLatin1(SecretStore::FtpPasswordKey));
}

TEST(FtpSettingsDlg, FreshDefaultsAndWhatOkStores) {
    MemorySettingsStore settings;
    SecretStore secrets(QStringLiteral("hl-test-settings"), false);
    // Starts the store with an empty password before the dialog reads it.
    secrets.Write(QString::fromLatin1(SecretStore::FtpPasswordKey), QString());
    test::ScriptedPrompter prompter;
    {
        CFTPSettingsDlg dlg(settings, secrets, prompter);
        EXPECT_EQ(dlg.windowTitle(), "FTP Settings");
        EXPECT_EQ(dlg.PortEdit()->text(), "21");
        EXPECT_TRUE(dlg.PassiveBox()->isChecked());
        EXPECT_FALSE(dlg.AnonymousBox()->isChecked());
        EXPECT_FALSE(dlg.RequireTlsBox()->isChecked());
        EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
        dlg.HostEdit()->setText("ftp.example.org");
        // A port that is not a number is stored as 0, as checked below.
        dlg.PortEdit()->setText("letters");
        dlg.PassiveBox()->setChecked(false);
        dlg.RequireTlsBox()->setChecked(true);
        dlg.LoginEdit()->setText("me");
        dlg.PasswordEdit()->setText("pw 1");
        dlg.AnonymousBox()->setChecked(true);
        dlg.DirectoryEdit()->setText("dbs//");
        dlg.show();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Read(settings, settings::FTPHost), u"ftp.example.org");
    EXPECT_EQ(Read(settings, settings::FTPPort), 0u);
    EXPECT_EQ(Read(settings, settings::FTPPassiveMode), 0u);
    EXPECT_EQ(Read(settings, settings::FTPRequireTls), 1u);
    EXPECT_EQ(Read(settings, settings::FTPLogin), u"me");
    EXPECT_EQ(Read(settings, settings::FTPAnonymous), 1u);
    EXPECT_EQ(Read(settings, settings::FTPDirectory), u"dbs/") << "only one trailing slash goes";
    // The password is a secret: the store keeps it, the settings do not.
    EXPECT_TRUE(Read(settings, settings::FTPPassword).empty());
    EXPECT_EQ(Password(secrets), "pw 1");
    // Without a desktop store the user is told once that the password lives only in memory.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Information);

    // Reopened, it shows what was stored; a lone slash is stored as the empty folder, a negative
    // port is shown signed; Cancel writes nothing.
    for (const auto& [folder, stored] : {std::pair{"/", u""}, std::pair{"a\\", u"a"}}) {
        CFTPSettingsDlg dlg(settings, secrets, prompter);
        EXPECT_EQ(dlg.HostEdit()->text(), "ftp.example.org");
        EXPECT_EQ(dlg.PasswordEdit()->text(), "pw 1");
        EXPECT_TRUE(dlg.AnonymousBox()->isChecked());
        dlg.DirectoryEdit()->setText(folder);
        dlg.PortEdit()->setText("-7");
        dlg.show();
        dlg.accept();
        EXPECT_EQ(Read(settings, settings::FTPDirectory), stored);
    }
    EXPECT_EQ(prompter.messages.size(), 1u) << "the memory-only notice is given once";
    CFTPSettingsDlg shown(settings, secrets, prompter);
    EXPECT_EQ(shown.PortEdit()->text(), "-7");
    shown.HostEdit()->setText("changed");
    shown.show();
    shown.reject();
    EXPECT_EQ(Read(settings, settings::FTPHost), u"ftp.example.org");
}

// The manager through its real widgets against a real server.
class FtpManagerTest : public ::testing::Test {
protected:
    // A port of 0 means the server did not start, and each fixture test stops here.
    void SetUp() override { ASSERT_TRUE(UseServer(server)); }

    // Uses the user name and password that FtpTestServer serves. Tests with a server of their own
    // call this again to repoint the settings.
    bool UseServer(const FtpTestServer& s) {
        if (s.port() <= 0)
            return false;
        Write(settings, settings::FTPHost, u"127.0.0.1");
        Write(settings, settings::FTPPort, static_cast<std::uint32_t>(s.port()));
        Write(settings, settings::FTPLogin, u"user");
        secrets.Write(QString::fromLatin1(SecretStore::FtpPasswordKey), QStringLiteral("secret"));
        return true;
    }

    // Polls IsBusy while processing events, for up to 30 seconds, and returns false on timeout.
    static bool WaitIdle(const CFTPManagerDlg& dlg) {
        return QTest::qWaitFor([&] { return !dlg.IsBusy(); }, 30000);
    }

    // Column 0 holds the names and column 1 the sizes, in list order.
    static QStringList Column(const CFTPManagerDlg& dlg, int column) {
        QStringList texts;
        for (int row = 0; row < dlg.List()->rowCount(); ++row)
            texts << dlg.List()->item(row, column)->text();
        return texts;
    }

    // findItems searches every column, and exactly one cell must match before its row is selected.
    static void Select(CFTPManagerDlg& dlg, const QString& name) {
        const auto found = dlg.List()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        dlg.List()->selectRow(found.first()->row());
    }

    // Declared first, so the server is stopped only after the other members are gone.
    FtpTestServer server;
    TempDir local;
    MemorySettingsStore settings;
    SecretStore secrets{QStringLiteral("hl-test-manager"), false};
    test::ScriptedPrompter prompter;
};

TEST_F(FtpManagerTest, ListsUploadsDownloadsRenamesAndDeletes) {
    CFTPManagerDlg dlg(settings, secrets, prompter);
    EXPECT_EQ(dlg.windowTitle(), "FTP Manager");
    dlg.show();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_EQ(dlg.List()->rowCount(), 0);
    // An empty remote folder lists no rows and is reported as done; "not encrypted" marks a plain
    // connection.
    EXPECT_EQ(dlg.StatusBox()->text(), "Done (not encrypted)") << "an empty folder is no error";
    EXPECT_TRUE(prompter.messages.empty());

    // The status box sits on the bottom margin and the list ends 3 pixels above it.
    for (const QSize size : {QSize(240, 300), QSize(700, 500)}) {
        dlg.resize(size);
        QCoreApplication::processEvents();
        const QSize body = dlg.Body()->size();
        const QRect status = dlg.StatusBox()->geometry();
        const QRect list = dlg.List()->geometry();
        EXPECT_EQ(status.bottom() + 1, body.height() - 5);
        EXPECT_EQ(status.right() + 1, body.width() - 5);
        EXPECT_EQ(list.right() + 1, body.width() - 5);
        EXPECT_EQ(list.bottom() + 1, status.top() - 3);
    }

    // Nothing selected: Download, Delete and Rename ask nothing and do nothing.
    dlg.OnDownload();
    dlg.OnDelete();
    dlg.OnRename();
    EXPECT_FALSE(dlg.IsBusy());

    // b.hlx exists on both sides with different sizes, so the upload has a server copy to replace.
    WriteBytes(local / "b.hlx", RandomBytes(5000, 1));
    WriteBytes(server.home() / "a.hlx", RandomBytes(10, 2));
    WriteBytes(server.home() / "b.hlx", RandomBytes(3000, 3));
    prompter.openFiles.push_back(QString::fromStdString((local / "b.hlx").string()));
    dlg.OnUpload();
    // The upload is still running after OnUpload returns: the dialog is busy and OK stays disabled
    // until it ends.
    EXPECT_TRUE(dlg.IsBusy());
    EXPECT_FALSE(dlg.SoftKeys()->Left()->isEnabled());
    dlg.close();
    EXPECT_TRUE(dlg.isVisible()) << "no close while an operation runs";
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_TRUE(dlg.SoftKeys()->Left()->isEnabled());
    EXPECT_EQ(ReadBytes(server.home() / "b.hlx"), ReadBytes(local / "b.hlx"));
    // The replaced server copy is kept as b_old.hlx; its expected bytes are regenerated from seed
    // 3.
    EXPECT_EQ(ReadBytes(server.home() / "b_old.hlx"), RandomBytes(3000, 3));
    EXPECT_EQ(Column(dlg, 0), QStringList({"a.hlx", "b.hlx", "b_old.hlx"}));
    // Sizes round down to whole kilobytes: 5000 bytes is 4.88 Kb, shown as 4 Kb, and 3000 bytes is
    // 2.93 Kb, shown as 2 Kb.
    EXPECT_EQ(Column(dlg, 1), QStringList({"10 B", "4 Kb", "2 Kb"}));
    EXPECT_FALSE(dlg.List()->item(0, 2)->text().isEmpty());

    // Download over an existing local file keeps it as the _old copy.
    WriteBytes(local / "mine.hlx", RandomBytes(77, 4));
    Select(dlg, "a.hlx");
    prompter.saveFiles.push_back(QString::fromStdString((local / "mine.hlx").string()));
    dlg.OnDownload();
    ASSERT_TRUE(WaitIdle(dlg));
    // The save dialog starts at the remote file's name.
    EXPECT_EQ(prompter.saveInitialPaths.back(), "a.hlx");
    EXPECT_EQ(ReadBytes(local / "mine.hlx"), RandomBytes(10, 2));
    EXPECT_EQ(ReadBytes(local / "mine_old.hlx"), RandomBytes(77, 4));
    EXPECT_FALSE(dlg.ReplacedOpenDatabase());

    // Rename through "Enter Name": spaces become underscores and the extension is added.
    Select(dlg, "a.hlx");
    // The step runs while Enter Name is shown. It checks that the current name is filled in, types
    // a name with a space and accepts, which hides the dialog so Exec returns Accepted.
    prompter.dialogs.push_back([](QDialog& d) {
        auto& enterName = dynamic_cast<CTextDlg&>(d);
        EXPECT_EQ(enterName.Text(), "a.hlx");
        enterName.Edit()->setText("my notes");
        enterName.accept();
    });
    dlg.OnRename();
    ASSERT_TRUE(WaitIdle(dlg));
    // The list stays in name order, so the renamed file moves to the end.
    EXPECT_EQ(Column(dlg, 0), QStringList({"b.hlx", "b_old.hlx", "my_notes.hlx"}));

    // Delete asks first; Cancel keeps the file.
    Select(dlg, "b_old.hlx");
    // The first Delete gets Cancel and starts nothing; the second gets Ok and removes the file on
    // the server.
    prompter.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
    dlg.OnDelete();
    EXPECT_FALSE(dlg.IsBusy());
    dlg.OnDelete();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_EQ(prompter.messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(Column(dlg, 0), QStringList({"b.hlx", "my_notes.hlx"}));
    EXPECT_FALSE(fs::exists(server.home() / "b_old.hlx"));
    prompter.ExpectDone();

    dlg.SoftKeys()->Right()->click();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(FtpManagerTest, RefusalsAndFailuresAreReported) {
    CFTPManagerDlg dlg(settings, secrets, prompter);
    dlg.show();
    ASSERT_TRUE(WaitIdle(dlg));

    WriteBytes(local / "my db.hlx", RandomBytes(10, 5));
    prompter.openFiles.push_back(QString::fromStdString((local / "my db.hlx").string()));
    // A name with spaces is refused before any transfer starts, so the dialog never becomes busy.
    dlg.OnUpload();
    EXPECT_FALSE(dlg.IsBusy());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "The file name cannot contain spaces.");

    WriteBytes(server.home() / "a.hlx", RandomBytes(10, 6));
    dlg.OnRefresh();
    ASSERT_TRUE(WaitIdle(dlg));
    Select(dlg, "a.hlx");
    prompter.saveFiles.push_back(QString::fromStdString((local / "a copy.hlx").string()));
    dlg.OnDownload();
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_EQ(prompter.messages.back().text, "The file name cannot contain spaces.");

    // The server's file vanished behind the list's back.
    fs::remove(server.home() / "a.hlx");
    prompter.saveFiles.push_back(QString::fromStdString((local / "a.hlx").string()));
    // The list still shows a.hlx, so this failure comes from the server, and no local file is left
    // behind.
    dlg.OnDownload();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_EQ(dlg.StatusBox()->text(), "Error");
    EXPECT_EQ(prompter.messages.back().text, "Unable to download the selected file from the FTP server.");
    EXPECT_EQ(prompter.messages.back().icon, MsgIcon::Stop);
    EXPECT_FALSE(fs::exists(local / "a.hlx"));

    // With a port nothing listens on, the connection itself fails.
    Write(settings, settings::FTPPort, static_cast<std::uint32_t>(ClosedPort()));
    dlg.OnRefresh();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_EQ(dlg.StatusBox()->text(), "Error");
    EXPECT_EQ(prompter.messages.back().text,
              "Unable to connect to the FTP server. Please check your settings.");
}

TEST_F(FtpManagerTest, CancelStopsAnUploadAndLeavesTheServerAsItWas) {
    // A second server with the script's stall switch, so the upload can be caught while it is
    // still under way.
    FtpTestServer slow({"--stall-after", "60000"});
    ASSERT_TRUE(UseServer(slow));
    WriteBytes(slow.home() / "n.hlx", RandomBytes(1000, 7));
    // 400000 bytes is 390.6 Kb, shown as "390 Kb" in the progress text.
    WriteBytes(local / "n.hlx", RandomBytes(400000, 8));
    CFTPManagerDlg dlg(settings, secrets, prompter);
    dlg.show();
    ASSERT_TRUE(WaitIdle(dlg));

    prompter.openFiles.push_back(QString::fromStdString((local / "n.hlx").string()));
    dlg.OnUpload();
    EXPECT_TRUE(dlg.Progress()->isVisible());
    EXPECT_EQ(dlg.SoftKeys()->Right()->text(), "Cancel");
    EXPECT_TRUE(dlg.SoftKeys()->Right()->isEnabled());
    // Waiting for some progress makes sure Cancel hits a transfer already in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Progress()->value() > 0; }, 10000));
    EXPECT_TRUE(dlg.Progress()->text().contains("of 390 Kb")) << dlg.Progress()->text().toStdString();
    dlg.SoftKeys()->Right()->click();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_TRUE(dlg.isVisible()) << "Cancel stops the transfer, not the dialog";
    EXPECT_EQ(dlg.StatusBox()->text(), "Cancelled");
    EXPECT_FALSE(dlg.Progress()->isVisible());
    EXPECT_EQ(dlg.SoftKeys()->Right()->text(), "Close");
    // The server keeps its old n.hlx, no n.hlx.part remains and nothing was asked.
    EXPECT_EQ(ReadBytes(slow.home() / "n.hlx"), RandomBytes(1000, 7));
    EXPECT_FALSE(fs::exists(slow.home() / "n.hlx.part"));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FtpManagerTest, AnUntrustedCertificateIsShownTrustedAndPinned) {
    TempDir certs;
    // The certificate is self-signed for a made-up name, so the first connection has to ask
    // whether to trust it.
    ASSERT_TRUE(MakeSelfSignedPem(certs / "server.pem", "home-server"));
    FtpTestServer tls({"--tls-cert", (certs / "server.pem").string()});
    ASSERT_TRUE(UseServer(tls));
    WriteBytes(tls.home() / "a.hlx", RandomBytes(10, 9));

    // This Ok answers the trust question.
    prompter.answers.push_back(MsgAnswer::Ok);
    CFTPManagerDlg dlg(settings, secrets, prompter);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsBusy() && dlg.List()->rowCount() == 1; }, 30000));
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Accepting stores the key's text in the settings, and the question showed that same text.
    const std::u16string pinned = Read(settings, settings::FTPPinnedKey);
    EXPECT_EQ(pinned.size(), 95u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QString::fromStdU16String(pinned)));
    EXPECT_EQ(dlg.StatusBox()->text(), "Done (encrypted)");

    // A changed key is refused, naming both keys.
    Write(settings, settings::FTPPinnedKey, u"00:11");
    dlg.OnRefresh();
    ASSERT_TRUE(WaitIdle(dlg));
    EXPECT_EQ(dlg.StatusBox()->text(), "Error");
    EXPECT_TRUE(prompter.messages.back().text.contains("00:11"));
    EXPECT_TRUE(prompter.messages.back().text.contains(QString::fromStdU16String(pinned)));
}

} // namespace
} // namespace hl
