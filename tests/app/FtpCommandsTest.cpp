/*
 * Tests the FTP commands against a document, a settings store held in memory, a scripted prompter
 * and a secret store. The fixture's members are built in declaration order, and the document and
 * the command target take references to the members declared above them, so that order must hold.
 * The first test checks the refusals that come before the manager opens. The second downloads from
 * a local test server over the open database, answering each prompt from the prompter's queues.
 */
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "FtpTestServer.h"
#include "TempDir.h"
#include "app/FtpCommands.h"
#include "editing/FtpManagerDlg.h"
#include "platform/SecretStore.h"

namespace hl {
namespace {

class FtpCommandsTest : public ::testing::Test {
protected:
    // Each test starts from a new, untitled document.
    void SetUp() override { m_doc.NewDocument(); }

    MemorySettingsStore m_store;
    test::ScriptedPrompter m_prompter;
    CNotesDoc m_doc{&m_store, m_prompter};
    // The secret store is given a name of its own here, and the FTP password is written into it
    // below.
    SecretStore m_secrets{QStringLiteral("hl-test-commands"), false};
    CFtpCommands m_ftp{m_doc, m_store, m_prompter, &m_secrets};
};

TEST_F(FtpCommandsTest, TheManagerOpensOnlyWithNothingUnsavedAndAHostSet) {
    EXPECT_TRUE(m_ftp.HandlesCommand(CommandId::FtpManager));
    EXPECT_TRUE(m_ftp.HandlesCommand(CommandId::FtpSettings));
    EXPECT_FALSE(m_ftp.HandlesCommand(CommandId::Save));

    m_doc.SetModified(true);
    m_ftp.RunCommand(CommandId::FtpManager);
    // With unsaved changes the command stops at the first check and shows only the save message,
    // whatever the host setting says.
    ASSERT_EQ(m_prompter.messages.size(), 1u) << "unsaved changes say only that, host or not";
    EXPECT_EQ(m_prompter.messages[0].text, "Please save your work and then try again.");
    EXPECT_EQ(m_prompter.messages[0].icon, MsgIcon::Stop);

    // Nothing is unsaved now, but the store holds no host, so the second refusal comes and no
    // dialog opens.
    m_doc.SetModified(false);
    m_ftp.RunCommand(CommandId::FtpManager);
    ASSERT_EQ(m_prompter.messages.size(), 2u);
    EXPECT_EQ(m_prompter.messages[1].text, "Please check your FTP settings and then try again.");
    EXPECT_TRUE(m_prompter.dialogTitles.empty());
}

// The window would otherwise keep showing the older content, and a later save would write it
// back over the download.
TEST_F(FtpCommandsTest, ADownloadOverTheOpenDatabaseOffersToReopenIt) {
    FtpTestServer server;
    ASSERT_GT(server.port(), 0);
    TempDir local;
    const QString path = QString::fromStdString((local / "db.hlx").string());
    test::MakeDatabase(path, "pw", "Before");
    test::MakeDatabase(QString::fromStdString((server.home() / "db.hlx").string()), "pw", "After");
    // Queued before the open, because opening a database with a password asks for it.
    m_prompter.dialogs.push_back(test::TypePassword("pw"));
    ASSERT_TRUE(m_doc.OpenDocument(path));
    ASSERT_EQ(m_doc.Mgr().Title, u"Before");

    // These settings point the manager at the local test server; the password goes to the secret
    // store and not to the settings.
    Write(m_store, settings::FTPHost, u"127.0.0.1");
    Write(m_store, settings::FTPPort, static_cast<std::uint32_t>(server.port()));
    Write(m_store, settings::FTPLogin, u"user");
    m_secrets.Write(QString::fromLatin1(SecretStore::FtpPasswordKey), QStringLiteral("secret"));

    // The save-file answer names the open database's own path, so the download replaces the file
    // that is open.
    m_prompter.saveFiles.push_back(path);
    m_prompter.dialogs.push_back([](QDialog& dialog) {
        auto& manager = dynamic_cast<CFTPManagerDlg&>(dialog);
        // Listing runs while the dialog is up; the test waits up to 30 seconds for it to finish
        // before reading rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.IsBusy(); }, 30000));
        ASSERT_EQ(manager.List()->rowCount(), 1);
        manager.List()->selectRow(0);
        manager.OnDownload();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.IsBusy(); }, 30000));
        EXPECT_TRUE(manager.ReplacedOpenDatabase());
        manager.SoftKeys()->Right()->click();
    });
    // Ok answers the question about reopening the replaced database, which comes after the manager
    // closes.
    m_prompter.answers.push_back(MsgAnswer::Ok);
    m_ftp.RunCommand(CommandId::FtpManager);
    ASSERT_FALSE(m_prompter.messages.empty());
    EXPECT_TRUE(m_prompter.messages.back().text.endsWith("Reopen it now?"));
    EXPECT_EQ(m_doc.Mgr().Title, u"After");
    // The replaced file was kept beside the new one as db_old.hlx, still holding the earlier
    // title.
    EXPECT_EQ(test::TitleOnDisk(QString::fromStdString((local / "db_old.hlx").string()), "pw"), "Before");
    m_prompter.ExpectDone();
}

} // namespace
} // namespace hl
