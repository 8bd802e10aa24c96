/*
 * Tests start-up and command routing. At start the chooser shows over the untitled database, or a
 * file named on the command line is opened instead, and start-up fails when that file cannot be
 * opened. The router's actions take their enabled state from whichever target handles each
 * command. RuleView and BareView replace the notes tree through m_makeView, one to show enabling
 * follow the selection and the Tools menu fill as it opens, the other to show the item commands
 * greyed with no handler. The last test drives the real notes tree through the menu, the router
 * and its context menu, including dialogs that open inside other dialogs.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/StartUpDlg.h"
#include "document/ViewBase.h"
#include "editing/CustomizeTemplateDlg.h"
#include "editing/NotePropSheet.h"
#include "editing/TemplateDlg.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"

namespace hl::test {
namespace {

// The handler checks that the frame is already visible and the untitled database loaded when the
// chooser appears, then accepts with the left soft key.
TEST_F(AppFixture, WithoutAFileTheChooserShowsOverTheUntitledDatabase) {
    bool checked = false;
    m_prompter.dialogs = {[&](QDialog& dialog) {
        auto& chooser = dynamic_cast<CStartUpDlg&>(dialog);
        EXPECT_TRUE(m_app->Frame()->isVisible());
        EXPECT_EQ(Doc().Title(), "Untitled");
        checked = true;
        chooser.SoftKeys()->Left()->click();
    }};
    Start({}, true);
    EXPECT_TRUE(m_started);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);
    // The untitled database holds only the root, along with its 16 default templates.
    EXPECT_EQ(Doc().Mgr().Templates.size(), 16u);
    m_prompter.ExpectDone();
}

TEST_F(AppFixture, AFileOnTheCommandLineIsOpenedInsteadOfTheChooser) {
    MakeDatabase(File("cmd.hlx"), "", "From the command line");
    Start({File("cmd.hlx")}, true);
    EXPECT_TRUE(m_started);
    // No dialog opened at all, so the chooser was skipped.
    EXPECT_TRUE(m_prompter.dialogTitles.empty());
    EXPECT_EQ(Doc().Mgr().Title, u"From the command line");
    EXPECT_TRUE(m_app->Frame()->isVisible());
    EXPECT_TRUE(m_app->Frame()->windowTitle().startsWith("cmd.hlx"))
        << m_app->Frame()->windowTitle().toStdString();
}

TEST_F(AppFixture, StartUpFailsWhenTheFileOnTheCommandLineCannotBeOpened) {
    // A missing file is reported once and start-up reports failure.
    Start({File("absent.hlx")}, true);
    EXPECT_FALSE(m_started);
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages[0].text, File("absent.hlx") + " was not found.");

    MakeDatabase(File("locked.hlx"), "pw", "Locked");
    // A database with a password whose prompt is cancelled also fails start-up.
    m_prompter.dialogs = {CancelDialog()};
    Start({File("locked.hlx")}, true);
    EXPECT_FALSE(m_started);
    m_prompter.ExpectDone();
}

TEST_F(AppFixture, TheMainWindowHasItsSoftKeysMenuAndToolbar) {
    Start();
    CMainFrame& frame = *m_app->Frame();
    EXPECT_EQ(frame.SoftKeys()->Left()->text(), "New");
    EXPECT_EQ(frame.SoftKeys()->Right()->text(), "Menu");
    // The right soft key carries the main menu itself.
    EXPECT_EQ(frame.SoftKeys()->Right()->menu(), frame.MainMenu());

    // Collects the texts of the visible actions only, with "-" for separators, so hidden commands
    // drop out of the comparison.
    auto texts = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                list << (action->isSeparator() ? "-" : action->text());
        return list;
    };
    EXPECT_EQ(texts(frame.MainMenu()), (QStringList{"File", "Edit", "Tools", "-", "Help"}));
    EXPECT_EQ(texts(frame.Popup("File")), (QStringList{"New", "Open", "Save", "Save As...", "-", "Exit"}));
    EXPECT_EQ(texts(frame.Popup("Edit")), (QStringList{"Cut", "Copy", "Paste", "-", "Find...", "Find Next"}));
    // Commands offered once handled are looked up as the menu opens.
    Q_EMIT frame.Popup("Tools")->aboutToShow();
    EXPECT_EQ(texts(frame.Popup("Tools")), (QStringList{"Open", "-", "New Note", "Delete", "-",
                                                        "Database Properties", "Edit Templates...",
                                                        "FTP Manager...", "FTP Settings..."}));
    const QStringList help = texts(frame.Popup("Help"));
    // Help has three visible entries; only the last one's text is checked.
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[2], "About Tarnwicke Hushledger...");

    QStringList tips;
    for (QAction* action : frame.CommandBar()->actions())
        tips << (action->isSeparator() ? "-" : action->toolTip());
    EXPECT_EQ(tips, (QStringList{"Cut", "Copy", "Paste", "-", "New Note", "Delete", "Find", "-",
                                 "About Tarnwicke Hushledger"}));
    // Every toolbar action that is not a separator must carry an icon.
    for (QAction* action : frame.CommandBar()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
        }
    }

    // The desktop shortcuts.
    EXPECT_EQ(m_app->Router().Action(CommandId::Save)->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(m_app->Router().Action(CommandId::FindNext)->shortcut(), QKeySequence(QKeySequence::FindNext));
}

TEST_F(AppFixture, TheLeftSoftKeyRunsNewAndTheAboutBoxShowsTheProduct) {
    Start();
    // A note is added first so that New visibly takes the database back to the root alone.
    Doc().Mgr().AddItem(kRootId, 16, false, u"n", u"", u"", LocalNow());
    m_app->Frame()->SoftKeys()->Left()->click();
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);

    QStringList labels;
    m_prompter.dialogs = {[&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        dialog.accept();
    }};
    // Triggering the action shows the about box through the prompter, whose handler gathers its
    // label texts.
    m_app->Router().Action(CommandId::About)->trigger();
    EXPECT_EQ(m_prompter.dialogTitles, (std::vector<QString>{"About Tarnwicke Hushledger"}));
    EXPECT_TRUE(labels.contains("Tarnwicke Hushledger"));
    EXPECT_TRUE(labels.contains("Version 1.0"));
    m_prompter.ExpectDone();
}

TEST_F(AppFixture, DesktopShortcutsRunTheirCommands) {
    Start();
    CMainFrame& frame = *m_app->Frame();
    // Key sequences reach only the active window, so the test waits for activation first.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Doc().Mgr().AddItem(kRootId, 16, false, u"n", u"", u"", LocalNow());
    QTest::keySequence(&frame, QKeySequence::New);
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);

    // An empty file answer cancels the file dialog; the test only checks that Save asked for a
    // file once.
    m_prompter.saveFiles = {QString()};
    QTest::keySequence(&frame, QKeySequence::Save);
    EXPECT_EQ(m_prompter.saveInitialPaths.size(), 1u);
    m_prompter.ExpectDone();
}

// A view with the item rules, standing in for the notes tree.
class RuleView : public CViewBase {
public:
    using CViewBase::CViewBase;
    // One test sets this member directly without the signal, to show that enabling is checked
    // again when a popup opens.
    enum class Selected { Nothing, Database, Folder, Note } selected = Selected::Nothing;
    int pasted = 0;

    void Select(Selected s) {
        selected = s;
        // The signal makes the router recompute which actions are enabled.
        Q_EMIT SelectionChanged();
    }
    void OnUpdate() override {}
    bool HandlesCommand(CommandId id) const override {
        switch (id) {
        case CommandId::Cut:
        case CommandId::Copy:
        case CommandId::Paste:
        case CommandId::Delete:
            return true;
        default:
            return false;
        }
    }
    bool CommandEnabled(CommandId id) const override {
        const bool note = selected == Selected::Note;
        switch (id) {
        case CommandId::Cut:
        case CommandId::Copy:
            return note;
        case CommandId::Paste:
            // Paste needs a folder or the database selected and something on the document's
            // clipboard.
            return (selected == Selected::Folder || selected == Selected::Database) && Doc().Clipboard();
        case CommandId::Delete:
            // Delete stays enabled with nothing selected.
            return selected != Selected::Database;
        default:
            return true;
        }
    }
    void RunCommand(CommandId id) override {
        // Counts pastes, so a test can see whether the command reached the view.
        if (id == CommandId::Paste)
            ++pasted;
    }
};

// A view that handles no command: the item commands are greyed, the rest of the chain still works.
class BareView : public CViewBase {
public:
    using CViewBase::CViewBase;
    void OnUpdate() override {}
    // With false for every command, the item commands find no handler and stay greyed.
    bool HandlesCommand(CommandId) const override { return false; }
    void RunCommand(CommandId) override {}
};

TEST_F(AppFixture, WithAViewThatHandlesNothingTheItemCommandsAreGreyed) {
    // Set before Start so that the frame builds this view in place of the notes tree.
    m_makeView = [](CNotesDoc& doc, QWidget* parent) { return new BareView(doc, parent); };
    Start();
    CommandRouter& router = m_app->Router();
    for (CommandId id : {CommandId::Cut, CommandId::Copy, CommandId::Paste, CommandId::OpenItem,
                         CommandId::NewNote, CommandId::Delete})
        EXPECT_FALSE(router.Action(id)->isEnabled()) << int(id);
    // These commands are handled outside the view, so they stay enabled.
    for (CommandId id : {CommandId::New, CommandId::Open, CommandId::Save, CommandId::Exit, CommandId::About,
                         CommandId::DatabaseProperties, CommandId::VisitWebSite})
        EXPECT_TRUE(router.Action(id)->isEnabled()) << int(id);
}

TEST_F(AppFixture, EnablingRulesFollowTheSelectionAndRunWhenAMenuOpens) {
    RuleView* view = nullptr;
    // The lambda stores the new view in the local pointer so the test can drive it.
    m_makeView = [&](CNotesDoc& doc, QWidget* parent) { return view = new RuleView(doc, parent); };
    Start();
    ASSERT_NE(view, nullptr);
    QAction* paste = m_app->Router().Action(CommandId::Paste);
    QAction* cut = m_app->Router().Action(CommandId::Cut);
    QAction* del = m_app->Router().Action(CommandId::Delete);

    // Nothing selected: Delete is enabled (and then does nothing).
    EXPECT_TRUE(del->isEnabled());
    EXPECT_FALSE(cut->isEnabled());

    // A note on the clipboard lets Paste turn on once a folder or the database is selected.
    NoteItem note;
    note.IsFolder = 0;
    Doc().SetClipboard(&note);
    view->Select(RuleView::Selected::Note);
    EXPECT_TRUE(cut->isEnabled());
    // A note is selected, so Paste stays off even with a full clipboard.
    EXPECT_FALSE(paste->isEnabled());
    view->Select(RuleView::Selected::Database);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_FALSE(del->isEnabled());

    // A change the view did not announce is picked up as the popup opens.
    view->selected = RuleView::Selected::Note;
    Q_EMIT m_app->Frame()->Popup("Edit")->aboutToShow();
    EXPECT_FALSE(paste->isEnabled());
    // While disabled, Execute refuses the command and the view's RunCommand is not called.
    EXPECT_FALSE(m_app->Router().Execute(CommandId::Paste));
    EXPECT_EQ(view->pasted, 0);
    view->selected = RuleView::Selected::Folder;
    Q_EMIT m_app->Frame()->Popup("Edit")->aboutToShow();
    paste->trigger();
    EXPECT_EQ(view->pasted, 1);

    // The commands no menu of the resources names are offered in Tools once a target handles
    // them: the document takes Edit Templates, the FTP commands their own target.
    Q_EMIT m_app->Frame()->Popup("Tools")->aboutToShow();
    for (CommandId id : {CommandId::EditTemplates, CommandId::FtpManager, CommandId::FtpSettings}) {
        QAction* action = m_app->Router().Action(id);
        EXPECT_TRUE(action->isVisible()) << static_cast<int>(id);
        EXPECT_TRUE(action->isEnabled()) << static_cast<int>(id);
    }
}

TEST_F(AppFixture, TheNotesTreeIsTheMainViewAndItsCommandsGoThroughTheRouter) {
    Start();
    auto* view = dynamic_cast<CNotesView*>(m_app->Frame()->View());
    ASSERT_NE(view, nullptr);
    // The tree's refresh timer runs from the start.
    EXPECT_TRUE(view->RefreshTimer().isActive());
    view->RebuildTree();
    EXPECT_EQ(view->Model()->index(0, 0).data().toString(),
              QStringLiteral("Untitled (the password is not set)"));
    QAction* del = m_app->Router().Action(CommandId::Delete);
    QAction* paste = m_app->Router().Action(CommandId::Paste);
    QAction* copy = m_app->Router().Action(CommandId::Copy);

    // With the root selected, Delete is off, and Paste is off because the clipboard is still
    // empty.
    view->SelectItem(kRootId);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(paste->isEnabled());

    // New Note from the menu bar marks the window modified and selects the note.
    m_prompter.dialogs.push_back(
        [](QDialog& dialog) { dynamic_cast<CNotePropSheet&>(dialog).SoftKeys()->Left()->click(); });
    EXPECT_TRUE(Run(CommandId::NewNote));
    EXPECT_TRUE(m_app->Frame()->isWindowModified());
    const std::int32_t note = view->SelectedId();
    EXPECT_NE(Doc().Mgr().FindItem(note), nullptr);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    // The clipboard now holds the note, but a note cannot take a paste.
    EXPECT_FALSE(paste->isEnabled()); // a note is selected
    view->SelectItem(kRootId);
    EXPECT_TRUE(paste->isEnabled());

    // Database Properties from a context menu reaches the document.
    m_prompter.menuChoices.push_back(6);
    m_prompter.dialogs.push_back(CancelDialog());
    // The context menu is opened at the centre of the root row.
    view->ContextMenuAt(view->Tree()->visualRect(view->Model()->IndexOf(kRootId)).center(), {});
    EXPECT_EQ(m_prompter.dialogTitles.back(), QStringLiteral("Database Properties"));

    // Edit Templates from the same menu: a type added there marks the database modified.
    Doc().SetModified(false);
    m_prompter.menuChoices.push_back(7);
    // The list dialog's handler queues the template form's handler at the front, because Add opens
    // that form at once, before this handler returns.
    m_prompter.dialogs.push_back([this](QDialog& dialog) {
        auto& list = dynamic_cast<CCustomizeTemplateDlg&>(dialog);
        m_prompter.dialogs.push_front([](QDialog& form) {
            auto& tmpl = dynamic_cast<CTemplateDlg&>(form);
            tmpl.TitleEdit()->setText(QStringLiteral("Library card"));
            tmpl.CaptionEdit(0)->setText(QStringLiteral("Number:"));
            tmpl.SoftKeys()->Left()->click();
        });
        list.AddAction()->trigger();
        // The right soft key closes the template list.
        list.SoftKeys()->Right()->click();
    });
    view->ContextMenuAt(view->Tree()->visualRect(view->Model()->IndexOf(kRootId)).center(), {});
    EXPECT_EQ(m_prompter.dialogTitles.back(), QStringLiteral("Customize Templates"));
    EXPECT_EQ(Doc().Mgr().FindTemplate(50).Name, u"Library card");
    EXPECT_TRUE(m_app->Frame()->isWindowModified());
    m_prompter.ExpectDone();
}

} // namespace
} // namespace hl::test
