/*
 * Tests the document's file life cycle through the commands a user runs. It covers opening with
 * and without a password, damaged and missing files, the first save with its file and properties
 * dialogs, the backup of later saves, Save As, the save prompt before New, Open and Exit, a file
 * changed on disk by another program, and a read-only file. Each test starts from a started
 * application holding the untitled database. Dialog handlers, answers and file choices are queued
 * in the prompter before a command runs and used in order, and most tests end with ExpectDone on
 * the prompter.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "storage/FileError.h"

namespace hl::test {
namespace {

class NotesDocTest : public AppFixture {
protected:
    // An ASSERT in SetUp stops the test before its body when start-up fails.
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        ASSERT_TRUE(m_started);
    }
    QByteArray Bytes(const QString& path) {
        QFile file(path);
        // A file that cannot be read gives an empty array, which then compares unequal to real
        // content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens a file through the Open command, answering the file dialog.
    void OpenViaCommand(const QString& path) {
        // Queued before Run, because the Open command asks for a file first.
        m_prompter.openFiles.push_back(path);
        Run(CommandId::Open);
    }
};

TEST_F(NotesDocTest, StartsWithAnUntitledDatabaseHoldingTheRootAndTheDefaultTemplates) {
    EXPECT_EQ(Doc().Title(), "Untitled");
    EXPECT_TRUE(Doc().Path().isEmpty());
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_EQ(Doc().Mgr().Items.size(), 1u);
    EXPECT_EQ(Doc().Mgr().FindItem(kRootId)->Title, u"Untitled");
    EXPECT_EQ(Doc().Mgr().Templates.size(), 16u);
    EXPECT_TRUE(m_app->Frame()->isVisible());
    EXPECT_TRUE(m_app->Frame()->windowTitle().startsWith("Untitled"));
}

TEST_F(NotesDocTest, ADatabaseWithoutPasswordOpensWithoutAPrompt) {
    MakeDatabase(File("plain.hlx"), "", "Plain", 3);
    OpenViaCommand(File("plain.hlx"));
    EXPECT_TRUE(m_prompter.dialogTitles.empty());
    EXPECT_EQ(Doc().Path(), File("plain.hlx"));
    // The document's title is the file name, while the manager's title is the database's own.
    EXPECT_EQ(Doc().Title(), "plain.hlx");
    EXPECT_EQ(Doc().Mgr().Title, u"Plain");
    // Three notes plus the root.
    EXPECT_EQ(Doc().Mgr().Items.size(), 4u);
    EXPECT_EQ(Doc().Mgr().RecentFiles.front(), ToU16(File("plain.hlx")));
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, AWrongPasswordAsksAgainUntilTheRightOne) {
    MakeDatabase(File("locked.hlx"), "s3cret", "Locked");
    // The password is case sensitive: "S3CRET" is refused like "wrong", and only the third try
    // opens the file.
    m_prompter.dialogs = {TypePassword("wrong"), TypePassword("S3CRET"), TypePassword("s3cret")};
    OpenViaCommand(File("locked.hlx"));
    EXPECT_EQ(m_prompter.dialogTitles,
              (std::vector<QString>{"Enter Password", "Enter Password", "Enter Password"}));
    EXPECT_EQ(Doc().Mgr().Title, u"Locked");
    EXPECT_EQ(Doc().Mgr().Password, u"s3cret");
    EXPECT_FALSE(Doc().IsModified());
    m_prompter.ExpectDone();

    // The next database is tried with the password held: no prompt when it fits.
    MakeDatabase(File("same.hlx"), "s3cret", "Same key");
    // No dialog is queued here, and the dialog count stays at 3.
    OpenViaCommand(File("same.hlx"));
    EXPECT_EQ(Doc().Mgr().Title, u"Same key");
    EXPECT_EQ(m_prompter.dialogTitles.size(), 3u);
}

TEST_F(NotesDocTest, CancelAtThePasswordLeavesTheOpenDatabaseAndItsPassword) {
    MakeDatabase(File("mine.hlx"), "mine", "Mine", 2);
    m_prompter.dialogs = {TypePassword("mine")};
    OpenViaCommand(File("mine.hlx"));
    ASSERT_EQ(Doc().Mgr().Title, u"Mine");

    MakeDatabase(File("other.hlx"), "other", "Other");
    // A mistyped password, then Cancel at the second prompt.
    m_prompter.dialogs = {TypePassword("mistyped"), CancelDialog()};
    OpenViaCommand(File("other.hlx"));
    EXPECT_EQ(Doc().Mgr().Title, u"Mine");
    EXPECT_EQ(Doc().Mgr().Items.size(), 3u);
    EXPECT_EQ(Doc().Path(), File("mine.hlx"));
    EXPECT_FALSE(Doc().IsModified());
    // A mistyped password never becomes the key of the next save.
    EXPECT_EQ(Doc().Mgr().Password, u"mine");
    Run(CommandId::Save);
    EXPECT_EQ(TitleOnDisk(File("mine.hlx"), "mine"), "Mine");
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, AFileThatFailsToOpenIsReportedAndLeavesTheOpenDatabase) {
    MakeDatabase(File("good.hlx"), "", "Good", 2);
    OpenViaCommand(File("good.hlx"));
    const QByteArray good = Bytes(File("good.hlx"));

    struct Case {
        const char* name;
        QByteArray content;
    };
    // The truncated case drops the last 40 bytes of a good file, the garbage case is 300 bytes of
    // 'x', and the empty case has no bytes.
    const Case cases[] = {{"truncated.hlx", good.left(good.size() - 40)},
                          {"garbage.hlx", QByteArray(300, 'x')},
                          {"empty.hlx", QByteArray()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(File(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // Cleared for each case, so only this file's messages are counted.
        m_prompter.messages.clear();
        // A damaged file may also read as a wrong key; the prompt is then cancelled.
        m_prompter.dialogs = {CancelDialog()};
        OpenViaCommand(File(c.name));
        // A file that never prompts leaves the Cancel queued, so it is dropped before the next
        // case.
        m_prompter.dialogs.clear();
        EXPECT_EQ(Doc().Mgr().Title, u"Good");
        EXPECT_EQ(Doc().Mgr().Items.size(), 3u);
        EXPECT_EQ(Doc().Path(), File("good.hlx"));
        EXPECT_FALSE(Doc().IsModified());
    }
    // A file that is not there names itself in the standard text.
    m_prompter.messages.clear();
    OpenViaCommand(File("missing.hlx"));
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    // The message names the full path.
    EXPECT_EQ(m_prompter.messages[0].text, File("missing.hlx") + " was not found.");
    EXPECT_EQ(m_prompter.messages[0].icon, MsgIcon::Stop);
}

TEST_F(NotesDocTest, TheFirstSaveAsksForAFileNameAndThenTheDatabaseProperties) {
    Doc().SetModified(true);
    m_prompter.saveFiles = {File("Ledger.hlx")};
    QString presetTitle, presetPassword;
    // The handler records what the dialog was filled with before it fills in its own values.
    m_prompter.dialogs = {[&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CDatabaseProperties&>(dialog);
        presetTitle = dlg.TitleEdit()->text();
        presetPassword =
            dlg.PasswordEdit()->text() + dlg.RepeatEdit()->text() + dlg.DescriptionEdit()->toPlainText();
        FillProperties("My ledger", "all of it", "pw", "pw")(dialog);
    }};
    Run(CommandId::Save);
    // The file dialog starts from the database title plus ".hlx".
    EXPECT_EQ(m_prompter.saveInitialPaths, (std::vector<QString>{"Untitled.hlx"}));
    // The title is preset from the chosen file name without its extension.
    EXPECT_EQ(presetTitle, "Ledger");
    EXPECT_EQ(presetPassword, "");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().Path(), File("Ledger.hlx"));
    EXPECT_EQ(Doc().Mgr().Title, u"My ledger");
    EXPECT_EQ(Doc().Mgr().Description, u"all of it");
    EXPECT_EQ(TitleOnDisk(File("Ledger.hlx"), "pw"), "My ledger");
    EXPECT_EQ(Doc().Mgr().RecentFiles.front(), ToU16(File("Ledger.hlx")));

    // Later saves write straight away and keep the previous version as the backup.
    const QByteArray first = Bytes(File("Ledger.hlx"));
    Doc().SetModified(true);
    Run(CommandId::Save);
    // The second save moves the bytes of the first save to a .bak file beside it.
    EXPECT_EQ(Bytes(File("Ledger.hlx.bak")), first);
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, CancellingTheFirstSaveWritesNothing) {
    Doc().SetModified(true);
    // Cancel in the file dialog, then Cancel in the properties dialog.
    m_prompter.saveFiles = {QString(), File("never.hlx")};
    m_prompter.dialogs = {CancelDialog()};
    Run(CommandId::Save);
    Run(CommandId::Save);
    EXPECT_FALSE(QFile::exists(File("never.hlx")));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().Path().isEmpty());
    EXPECT_EQ(Doc().Mgr().Title, u"Untitled");
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, AFailedSaveIsReportedAndKeepsTheDatabaseModified) {
    Doc().SetModified(true);
    // The folder does not exist, so the write fails after both dialogs are answered.
    m_prompter.saveFiles = {m_dir + "/no such folder/x.hlx"};
    m_prompter.dialogs = {FillProperties("X", "", "", "")};
    Run(CommandId::Save);
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_TRUE(m_prompter.messages[0].text.contains("no such folder/x.hlx"))
        << m_prompter.messages[0].text.toStdString();
    EXPECT_EQ(m_prompter.messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(Doc().IsModified());

    // Closing still offers to save; a save that fails again stops the close.
    m_prompter.answers = {MsgAnswer::Yes};
    m_prompter.saveFiles = {m_dir + "/no such folder/x.hlx"};
    m_prompter.dialogs = {FillProperties("X", "", "", "")};
    EXPECT_FALSE(m_app->Frame()->close());
    EXPECT_TRUE(m_app->Frame()->isVisible());
    EXPECT_EQ(m_prompter.messages.size(), 3u);
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, DatabasePropertiesMarksModifiedOnOkOnlyAndChecksItsTexts) {
    // Cancel leaves the database unmodified.
    m_prompter.dialogs = {CancelDialog()};
    Run(CommandId::DatabaseProperties);
    EXPECT_FALSE(Doc().IsModified());

    QString presetRepeat;
    m_prompter.dialogs = {[&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CDatabaseProperties&>(dialog);
        presetRepeat = dlg.RepeatEdit()->text();
        dlg.SoftKeys()->Left()->click();
    }};
    // A password already set fills the repeat field too.
    Doc().Mgr().Password = u"kept";
    Run(CommandId::DatabaseProperties);
    EXPECT_EQ(presetRepeat, "kept");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(m_prompter.messages.empty());

    // An empty title, then a repeat in another case, are refused; spaces make a title.
    m_prompter.dialogs = {[&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CDatabaseProperties&>(dialog);
        dlg.TitleEdit()->clear();
        dlg.SoftKeys()->Left()->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.TitleEdit()->setText("  ");
        dlg.PasswordEdit()->setText("Secret");
        dlg.RepeatEdit()->setText("secret");
        dlg.SoftKeys()->Left()->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.RepeatEdit()->text(), "secret");
        dlg.RepeatEdit()->setText("Secret");
        // Return accepts the dialog like the left soft key.
        QTest::keyClick(dlg.RepeatEdit(), Qt::Key_Return);
    }};
    Run(CommandId::DatabaseProperties);
    ASSERT_EQ(m_prompter.messages.size(), 2u);
    EXPECT_EQ(m_prompter.messages[0].text, "The title cannot be empty.");
    EXPECT_EQ(m_prompter.messages[1].text, "The password confirmation does not match.");
    EXPECT_EQ(m_prompter.messages[1].icon, MsgIcon::Stop);
    // A title of spaces alone is kept as typed.
    EXPECT_EQ(Doc().Mgr().Title, u"  ");
    EXPECT_EQ(Doc().Mgr().Password, u"Secret");
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, ClearingThePasswordLetsTheFileOpenWithoutAPromptNextTime) {
    MakeDatabase(File("p.hlx"), "old", "P");
    // The password answers the open, and the empty properties clear the password before the save.
    m_prompter.dialogs = {TypePassword("old"), FillProperties("P", "", "", "")};
    OpenViaCommand(File("p.hlx"));
    Run(CommandId::DatabaseProperties);
    Run(CommandId::Save);
    EXPECT_EQ(TitleOnDisk(File("p.hlx"), ""), "P");
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, NewAndOpenKeepTheClipboardAndNewKeepsThePassword) {
    NoteItem note;
    note.IsFolder = 0;
    note.Title = u"copied";
    // Attached bytes show that the clipboard keeps the whole note across New and Open.
    note.AttachData = std::vector<std::uint8_t>{1, 2, 3};
    Doc().SetClipboard(&note);
    Doc().Mgr().Password = u"pw";
    Doc().Mgr().AddItem(kRootId, 16, false, u"n", u"", u"", LocalNow());
    Run(CommandId::New);
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);
    EXPECT_EQ(Doc().Mgr().Password, u"pw");
    ASSERT_NE(Doc().Clipboard(), nullptr);
    EXPECT_EQ(Doc().Clipboard()->Title, u"copied");
    EXPECT_EQ(*Doc().Clipboard()->AttachData, (std::vector<std::uint8_t>{1, 2, 3}));

    // Opening another database keeps it too.
    MakeDatabase(File("other.hlx"), "pw", "Other");
    // The file's password is the one held, so it opens with no prompt.
    OpenViaCommand(File("other.hlx"));
    ASSERT_EQ(Doc().Mgr().Title, u"Other");
    ASSERT_NE(Doc().Clipboard(), nullptr);
    EXPECT_EQ(Doc().Clipboard()->Title, u"copied");
}

// The save prompt before New, Open and Exit, with each of its answers.
TEST_F(NotesDocTest, TheSavePromptGuardsNewOpenAndExit) {
    enum class Action { New, Open, Exit };
    struct Case {
        Action action;
        MsgAnswer answer;
        bool saved;    // the changes reached the file
        bool replaced; // the action went on
    };
    const Case cases[] = {
        {Action::New, MsgAnswer::Yes, true, true},       {Action::New, MsgAnswer::No, false, true},
        {Action::New, MsgAnswer::Cancel, false, false},  {Action::Open, MsgAnswer::Yes, true, true},
        {Action::Open, MsgAnswer::No, false, true},      {Action::Open, MsgAnswer::Cancel, false, false},
        {Action::Exit, MsgAnswer::Yes, true, true},      {Action::Exit, MsgAnswer::No, false, true},
        {Action::Exit, MsgAnswer::Cancel, false, false},
    };
    MakeDatabase(File("other.hlx"), "", "Other");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int(c.action) << " answer " << int(c.answer));
        // Rewritten each round so the disk holds "Before" whatever the last round saved.
        MakeDatabase(File("work.hlx"), "", "Before");
        Doc().SetModified(false);
        OpenViaCommand(File("work.hlx"));
        ASSERT_EQ(Doc().Path(), File("work.hlx"));
        // Shown so that Exit's close can be seen through the frame's visibility.
        m_app->Frame()->show();
        Doc().Mgr().Title = u"After";
        Doc().SetModified(true);
        m_prompter.messages.clear();
        m_prompter.answers = {c.answer};
        switch (c.action) {
        case Action::New:
            Run(CommandId::New);
            break;
        case Action::Open:
            OpenViaCommand(File("other.hlx"));
            break;
        case Action::Exit:
            Run(CommandId::Exit);
            break;
        }
        ASSERT_EQ(m_prompter.messages.size(), 1u);
        EXPECT_EQ(m_prompter.messages[0].text, "Save changes to work.hlx?");
        EXPECT_EQ(m_prompter.messages[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(TitleOnDisk(File("work.hlx"), ""), c.saved ? "After" : "Before");
        switch (c.action) {
        case Action::New:
            // A replaced document after New has no path.
            EXPECT_EQ(Doc().Path().isEmpty(), c.replaced);
            break;
        case Action::Open:
            EXPECT_EQ(Doc().Path() == File("other.hlx"), c.replaced);
            break;
        case Action::Exit:
            EXPECT_EQ(m_app->Frame()->isVisible(), !c.replaced);
            break;
        }
        // After Cancel, the edits stay in memory and the database stays modified.
        if (!c.replaced) {
            EXPECT_TRUE(Doc().IsModified());
            EXPECT_EQ(Doc().Mgr().Title, u"After");
        }
        m_prompter.ExpectDone();
    }
}

TEST_F(NotesDocTest, TheSavePromptNamesANeverSavedDatabaseByItsTitleAndYesAsksForAFile) {
    Doc().SetModified(true);
    m_prompter.answers = {MsgAnswer::Yes};
    m_prompter.saveFiles = {File("fresh.hlx")};
    m_prompter.dialogs = {FillProperties("Fresh", "", "", "")};
    // Yes takes the first-save path, with its file and properties dialogs, before New goes on and
    // leaves a database with no path.
    Run(CommandId::New);
    ASSERT_FALSE(m_prompter.messages.empty());
    EXPECT_EQ(m_prompter.messages[0].text, "Save changes to Untitled?");
    EXPECT_EQ(TitleOnDisk(File("fresh.hlx"), ""), "Fresh");
    EXPECT_TRUE(Doc().Path().isEmpty());
    m_prompter.ExpectDone();
}

// Minimising only minimises; the title bar's close runs the close path with its save prompt.
TEST_F(NotesDocTest, MinimisingOnlyMinimisesAndTheTitleBarCloseRunsTheSavePrompt) {
    CMainFrame& frame = *m_app->Frame();
    Doc().SetModified(true);
    // Minimising shows no prompt and keeps the changes.
    frame.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(m_prompter.messages.empty());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isMinimized());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);

    // Closed from the task bar while minimised: the prompt comes with the window restored.
    m_prompter.answers = {MsgAnswer::Cancel};
    ASSERT_NE(frame.windowHandle(), nullptr);
    // Closing the window handle is the close a title bar or task bar sends.
    frame.windowHandle()->close();
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages[0].text, "Save changes to Untitled?");
    EXPECT_TRUE(frame.isVisible());
    // The window is restored so that the prompt is seen over it.
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_TRUE(Doc().IsModified());

    // No drops the changes, so the close goes through and hides the frame.
    m_prompter.answers = {MsgAnswer::No};
    frame.windowHandle()->close();
    EXPECT_EQ(m_prompter.messages.size(), 2u);
    EXPECT_FALSE(frame.isVisible());
    m_prompter.ExpectDone();
}

TEST_F(NotesDocTest, SaveAsWritesANewFileThatBecomesTheOpenOne) {
    EXPECT_EQ(m_app->Router().Action(CommandId::SaveAs)->shortcut(), QKeySequence(QKeySequence::SaveAs));
    MakeDatabase(File("first.hlx"), "", "First");
    OpenViaCommand(File("first.hlx"));
    const QByteArray original = Bytes(File("first.hlx"));
    Doc().Mgr().Title = u"Changed";
    Doc().SetModified(true);
    m_prompter.saveFiles = {File("second.hlx")};
    Run(CommandId::SaveAs);
    // The file dialog starts from the current file's path.
    EXPECT_EQ(m_prompter.saveInitialPaths, (std::vector<QString>{File("first.hlx")}));
    EXPECT_EQ(Doc().Path(), File("second.hlx"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(TitleOnDisk(File("second.hlx"), ""), "Changed");
    // Save As leaves the first file's bytes untouched.
    EXPECT_EQ(Bytes(File("first.hlx")), original);
    EXPECT_EQ(Doc().Mgr().RecentFiles.front(), ToU16(File("second.hlx")));
    EXPECT_TRUE(m_app->Frame()->windowTitle().startsWith("second.hlx"));
    m_prompter.ExpectDone();
}

// Another copy of the program, a sync tool or a download replaced the file after it was opened.
TEST_F(NotesDocTest, SavingOverAFileChangedByAnotherProgramAsksFirst) {
    struct Case {
        int choice; // Overwrite, Save As, Cancel, or the box closed
        QString onDisk;
        QString savedAs;
        bool modified;
    };
    // The choices are indices into the box: 0 overwrites, 1 saves under another name, 2 cancels,
    // and -1 is the box closed.
    const Case cases[] = {
        {0, "Ours", "", false},
        {1, "Theirs", "Ours", false},
        {2, "Theirs", "", true},
        {-1, "Theirs", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Removed each round, so the exists check below only sees this round's Save As.
        QFile::remove(File("other.hlx"));
        MakeDatabase(File("shared.hlx"), "", "Original");
        OpenViaCommand(File("shared.hlx"));
        // Rewriting the file after it was opened stands for the other program's change.
        MakeDatabase(File("shared.hlx"), "", "Theirs", 2);
        Doc().Mgr().Title = u"Ours";
        Doc().SetModified(true);
        m_prompter.choices = {c.choice};
        if (c.choice == 1)
            m_prompter.saveFiles = {File("other.hlx")};
        m_prompter.messages.clear();
        Run(CommandId::Save);
        ASSERT_EQ(m_prompter.messages.size(), 1u);
        EXPECT_EQ(m_prompter.messages[0].text,
                  "shared.hlx was changed by another program since it was opened. Overwrite it, save under "
                  "another name, or cancel?");
        EXPECT_EQ(TitleOnDisk(File("shared.hlx"), ""), c.onDisk);
        EXPECT_EQ(QFile::exists(File("other.hlx")), !c.savedAs.isEmpty());
        if (!c.savedAs.isEmpty()) {
            EXPECT_EQ(TitleOnDisk(File("other.hlx"), ""), c.savedAs);
            EXPECT_EQ(Doc().Path(), File("other.hlx"));
        }
        EXPECT_EQ(Doc().IsModified(), c.modified);
        m_prompter.ExpectDone();
        // Cleared so that the next round's Open brings no save prompt.
        Doc().SetModified(false);
    }
    // After our own save the file is ours again: the next save asks nothing.
    MakeDatabase(File("mine.hlx"), "", "Mine");
    OpenViaCommand(File("mine.hlx"));
    Doc().SetModified(true);
    Run(CommandId::Save);
    Doc().SetModified(true);
    Run(CommandId::Save);
    m_prompter.ExpectDone();
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(NotesDocTest, AReadOnlyFileSaysSoInTheCaptionAndSaveAsksForAnotherName) {
    MakeDatabase(File("locked.hlx"), "", "Locked");
    // Read permission alone makes the file read-only for ordinary users.
    QFile::setPermissions(File("locked.hlx"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The super-user may write anything but an immutable file.
    bool immutable = false;
    // If the file is still writable, as for the super-user, the immutable flag is set with chattr.
    if (QFileInfo(File("locked.hlx")).isWritable())
        immutable = QProcess::execute("chattr", {"+i", File("locked.hlx")}) == 0;
    if (QFileInfo(File("locked.hlx")).isWritable())
        GTEST_SKIP() << "cannot make a file read-only here";
    const QByteArray original = Bytes(File("locked.hlx"));
    OpenViaCommand(File("locked.hlx"));
    EXPECT_TRUE(Doc().IsReadOnly());
    EXPECT_TRUE(m_app->Frame()->windowTitle().startsWith("locked.hlx (read-only)"))
        << m_app->Frame()->windowTitle().toStdString();
    Doc().Mgr().Title = u"Edited";
    Doc().SetModified(true);
    // Save on a read-only file goes to a file dialog, answered here with copy.hlx.
    m_prompter.saveFiles = {File("copy.hlx")};
    Run(CommandId::Save);
    EXPECT_EQ(TitleOnDisk(File("copy.hlx"), ""), "Edited");
    EXPECT_EQ(Bytes(File("locked.hlx")), original);
    EXPECT_FALSE(Doc().IsReadOnly());
    EXPECT_FALSE(m_app->Frame()->windowTitle().contains("read-only"));
    m_prompter.ExpectDone();
    // The immutable flag is cleared again so the temporary folder can be removed.
    if (immutable)
        QProcess::execute("chattr", {"-i", File("locked.hlx")});
}

} // namespace
} // namespace hl::test
