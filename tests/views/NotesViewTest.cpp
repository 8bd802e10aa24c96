/*
 * Tests the notes tree view across several areas: the delayed rebuild after document updates,
 * which commands each kind of selected item enables, and the context menu by mouse, keyboard and
 * tap-and-hold. It also covers Open, New, Cut, Copy, Paste and Delete, with their effect on the
 * database, the model rows and the document's modified flag. Dialogs, message boxes and menus go
 * through a scripted prompter, so each test queues the sheet steps, answers and menu choices it
 * needs before running a command. The last test reads the starter RTF text given to new notes back
 * through the RTF reader and checks its paragraphs and formats.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTapAndHoldGesture>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "document/NotesDoc.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "rtf/RtfReader.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/RichEdit.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CommandId;
using hl::MsgAnswer;
using hl::NoteItem;
using hl::test::ScriptedPrompter;

// A sheet step: optionally change the working item or the title box, then OK or Cancel.
ScriptedPrompter::DialogStep Sheet(std::function<void(hl::CNotePropSheet&)> edit, bool ok = true) {
    // edit and ok are captured by value, so the step stays valid after Sheet returns, when the
    // prompter later runs it.
    return [edit, ok](QDialog& dialog) {
        auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
        if (edit)
            edit(sheet);
        if (ok)
            sheet.SoftKeys()->Left()->click();
        else
            sheet.SoftKeys()->Right()->click();
    };
}

// Also records which menu entries were enabled.
class MenuPrompter : public ScriptedPrompter {
public:
    std::vector<std::vector<bool>> enabled;
    // Records each entry's enabled state, in menu order and with separators included, then lets
    // the base class take the scripted choice. Tests index these lists the same way as the menu
    // texts.
    QAction* ExecMenu(QMenu& menu, const QPoint& at) override {
        std::vector<bool> states;
        for (QAction* action : menu.actions())
            states.push_back(action->isEnabled());
        enabled.push_back(states);
        return ScriptedPrompter::ExecMenu(menu, at);
    }
};

class NotesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.NewDocument();
        const SYSTEMTIME t = hl::LocalNow();
        // Under the database item 0: a folder holding one rich-text note, and a plain note beside
        // the folder.
        cards = Mgr().AddItem(0, 3, true, u"Cards", u"", u"", t);
        visa = Mgr().AddItem(cards, 20, false, u"Visa", u"{\\rtf1 card}", u"", t);
        bank = Mgr().AddItem(0, 16, false, u"bank", u"plain body", u"", t);
        // The view is shown so rows get real geometry for the click, drop and tap tests.
        view.resize(240, 320);
        view.show();
        view.RebuildTree();
        view.Tree()->expandAll();
    }
    void TearDown() override { prompter.ExpectDone(); }

    hl::NotesMgr& Mgr() { return doc.Mgr(); }
    QRect RowRect(std::int32_t id) { return view.Tree()->visualRect(view.Model()->IndexOf(id)); }
    QString Label(std::int32_t id) { return view.Model()->IndexOf(id).data().toString(); }
    int Row(std::int32_t id) { return view.Model()->IndexOf(id).row(); }
    // The view must claim the command before it runs, so a test cannot pass on a command the view
    // ignores.
    void Run(CommandId id) {
        ASSERT_TRUE(view.HandlesCommand(id));
        view.RunCommand(id);
    }

    // Declared before doc because the document keeps a reference to it.
    MenuPrompter prompter;
    hl::CNotesDoc doc{nullptr, prompter};
    // Declared last, so the view is destroyed before the document it refers to.
    hl::CNotesView view{doc, nullptr};
    std::int32_t cards = 0, visa = 0, bank = 0;
};

TEST_F(NotesViewTest, ABurstOfUpdatesRebuildsOnceWithOnlyTheDatabaseItemExpandedAndNothingSelected) {
    // A 300 ms single-shot timer; the three OnUpdate calls below are expected to yield one model
    // reset.
    EXPECT_EQ(view.RefreshTimer().interval(), 300);
    EXPECT_TRUE(view.RefreshTimer().isSingleShot());
    view.SelectItem(visa);
    QSignalSpy resets(view.Model(), &QAbstractItemModel::modelReset);
    view.OnUpdate();
    // Until the rebuild the rows may belong to a replaced database: nothing counts as selected.
    EXPECT_EQ(view.SelectedId(), -2);
    EXPECT_FALSE(view.CommandEnabled(CommandId::OpenItem));
    view.OnUpdate();
    view.OnUpdate();
    EXPECT_TRUE(view.RefreshTimer().isActive());
    EXPECT_EQ(resets.count(), 0);
    // Waits up to 3 s for the first reset, then 400 ms more, longer than one timer period, to be
    // sure no second reset follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return resets.count() > 0; }, 3000));
    QTest::qWait(400);
    EXPECT_EQ(resets.count(), 1);
    // After the rebuild only the database row is expanded. cards, expanded in SetUp, is collapsed
    // again.
    EXPECT_TRUE(view.Tree()->isExpanded(view.Model()->IndexOf(0)));
    EXPECT_FALSE(view.Tree()->isExpanded(view.Model()->IndexOf(cards)));
    EXPECT_EQ(view.SelectedId(), -2);
}

TEST_F(NotesViewTest, ARebuildWaitsWhileASheetIsOpen) {
    view.SelectItem(cards);
    QSignalSpy resets(view.Model(), &QAbstractItemModel::modelReset);
    prompter.dialogs.push_back([&](QDialog& dialog) {
        // The update arrives while the sheet is open. Two refresh periods then pass with no reset,
        // so the rebuild must wait until the dialog closes.
        view.OnUpdate();
        QTest::qWait(2 * hl::kRefreshDelayMs);
        EXPECT_EQ(resets.count(), 0);
        dynamic_cast<hl::CNotePropSheet&>(dialog).SoftKeys()->Left()->click();
    });
    Run(CommandId::NewFolder);
    // The held rebuild runs once the sheet has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return resets.count() > 0; }, 3000));
    EXPECT_EQ(resets.count(), 1);
    const auto folders = std::count_if(Mgr().Items.begin(), Mgr().Items.end(), [&](const auto& entry) {
        return entry.second.ParentId == cards && entry.second.IsFolder == 1;
    });
    EXPECT_EQ(folders, 0); // the update came first, so nothing was selected any more
}

TEST_F(NotesViewTest, EnablingRulesFollowTheKindOfTheSelectedItem) {
    NoteItem note;
    note.IsFolder = 0;
    doc.SetClipboard(&note);
    struct Case {
        std::int32_t selected;
        bool cut, paste, open, del;
    };
    // Columns: selected id, Cut and Copy, Paste, Open, Delete. -2 means no selection and 0 is the
    // database item. With a note on the clipboard, Paste is on for the database item and the
    // folder but off for a note. Cut and Copy are on only for the note, Open is off only with
    // nothing selected, and Delete is off only for the database item.
    for (const Case& c : {Case{-2, false, false, false, true}, Case{0, false, true, true, false},
                          Case{cards, false, true, true, true}, Case{visa, true, false, true, true}}) {
        // Cleared first so that each case starts from no selection.
        view.Tree()->selectionModel()->clear();
        view.SelectItem(c.selected);
        EXPECT_EQ(view.CommandEnabled(CommandId::Cut), c.cut) << c.selected;
        EXPECT_EQ(view.CommandEnabled(CommandId::Copy), c.cut) << c.selected;
        EXPECT_EQ(view.CommandEnabled(CommandId::Paste), c.paste) << c.selected;
        EXPECT_EQ(view.CommandEnabled(CommandId::OpenItem), c.open) << c.selected;
        EXPECT_EQ(view.CommandEnabled(CommandId::Delete), c.del) << c.selected;
    }
    // An empty clipboard turns Paste off even on a folder.
    doc.SetClipboard(nullptr);
    view.SelectItem(cards);
    EXPECT_FALSE(view.CommandEnabled(CommandId::Paste));
}

TEST_F(NotesViewTest, RightClickSelectsTheItemAndShowsTheMenuOfItsKind) {
    // Expected entry texts per kind, in menu order; the empty entries sit between groups.
    const QStringList note{"Open", "", "Cut", "Copy", "", "Delete", "", "Database Properties"};
    const QStringList folder{
        "Open", "", "Paste", "", "New Folder", "New Note", "Delete", "", "Database Properties"};
    const QStringList database{
        "Open", "", "Paste", "", "New Note", "", "Database Properties", "Edit Templates..."};
    struct Case {
        std::int32_t id;
        QStringList texts;
    };
    QWidget* viewport = view.Tree()->viewport();
    for (const Case& c : {Case{visa, note}, Case{cards, folder}, Case{0, database}}) {
        // The queued choice -1 leaves the menu with no entry run.
        prompter.menuChoices.push_back(-1);
        const QPoint at = RowRect(c.id).center();
        // Sent straight to the viewport at the row centre. The view must select that row before it
        // builds the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(view.SelectedId(), c.id);
        ASSERT_FALSE(prompter.menus.empty());
        EXPECT_EQ(prompter.menus.back(), c.texts);
    }
    // Below the last row there is no item and no menu.
    const QPoint empty(5, viewport->height() - 3);
    QContextMenuEvent nothing(QContextMenuEvent::Mouse, empty, viewport->mapToGlobal(empty));
    QApplication::sendEvent(viewport, &nothing);
    // Still three menus: the event below the rows added none.
    EXPECT_EQ(prompter.menus.size(), 3u);
}

TEST_F(NotesViewTest, PasteIsGreyedInTheMenuOnlyWhileTheClipboardIsEmpty) {
    // Copy from the note menu; the database is not modified by it.
    prompter.menuChoices.push_back(3);
    view.ContextMenuAt(RowRect(visa).center(), {});
    ASSERT_NE(doc.Clipboard(), nullptr);
    EXPECT_EQ(doc.Clipboard()->Title, u"Visa");
    EXPECT_FALSE(doc.IsModified());
    // All eight note-menu entries are enabled, separators included.
    EXPECT_EQ(prompter.enabled.back(), (std::vector<bool>{true, true, true, true, true, true, true, true}));

    // Paste from the folder menu adds the note under the folder.
    prompter.menuChoices.push_back(2);
    view.ContextMenuAt(RowRect(cards).center(), {});
    EXPECT_TRUE(prompter.enabled.back()[2]);
    // cards now holds Visa and the pasted copy.
    EXPECT_EQ(view.Model()->rowCount(view.Model()->IndexOf(cards)), 2);
    EXPECT_TRUE(doc.IsModified());

    // With an empty clipboard the entry is greyed and choosing it does nothing.
    doc.SetClipboard(nullptr);
    const auto before = Mgr().Items.size();
    for (std::int32_t id : {cards, std::int32_t{0}}) {
        prompter.menuChoices.push_back(2);
        view.ContextMenuAt(RowRect(id).center(), {});
        EXPECT_FALSE(prompter.enabled.back()[2]);
        // In both the folder and the database menu, Paste is the only greyed entry.
        EXPECT_EQ(std::count(prompter.enabled.back().begin(), prompter.enabled.back().end(), false), 1);
    }
    // Choosing the greyed Paste added no item.
    EXPECT_EQ(Mgr().Items.size(), before);
}

TEST_F(NotesViewTest, TapAndHoldShowsTheMenu) {
    // Gestures need an exposed window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int defaultTimeout = QTapAndHoldGesture::timeout();
    // A short hold time keeps the test fast. Only non-fatal checks run before the old timeout is
    // restored, so other tests keep the default.
    QTapAndHoldGesture::setTimeout(100);
    prompter.menuChoices.push_back(-1);
    const QPoint at = RowRect(bank).center();
    QTest::mousePress(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter.menus.empty(); }, 3000));
    QTest::mouseRelease(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    QTapAndHoldGesture::setTimeout(defaultTimeout);
    EXPECT_EQ(view.SelectedId(), bank);
    ASSERT_FALSE(prompter.menus.empty());
    // Index 2 is Cut, which only the note menu has at that place.
    EXPECT_EQ(prompter.menus.front().value(2), QStringLiteral("Cut"));
}

TEST_F(NotesViewTest, OpenWritesTheCopyBackAndRelabelsInPlaceCancelChangesNothing) {
    // Cancel (the changes discarded): nothing changes, even what the pages wrote into the
    // working copy.
    view.SelectItem(bank);
    // Cancelling a sheet whose title changed asks a question. The scripted Discard answer drops
    // the edit.
    prompter.dialogs.push_back(
        Sheet([](hl::CNotePropSheet& s) { s.NotesPage()->TitleEdit()->setText("x"); }, false));
    prompter.answers.push_back(MsgAnswer::Discard);
    Run(CommandId::OpenItem);
    EXPECT_EQ(Mgr().FindItem(bank)->Title, u"bank");
    EXPECT_EQ(Label(bank), QStringLiteral("bank"));
    EXPECT_FALSE(doc.IsModified());

    // OK: renamed in place (before "Cards" would sort it first), body stored as RTF, modified.
    const int row = Row(bank);
    prompter.dialogs.push_back(Sheet([](hl::CNotePropSheet& s) {
        s.NotesPage()->TitleEdit()->setText("Aardvark");
        // Turning the reminder on must make the label bold.
        s.WorkingItem().ReminderOn = 1;
    }));
    Run(CommandId::OpenItem);
    EXPECT_EQ(prompter.dialogTitles.back(), QStringLiteral("Note"));
    const NoteItem& stored = *Mgr().FindItem(bank);
    EXPECT_EQ(stored.Title, u"Aardvark");
    // The body, plain before, is stored back as RTF with the same text.
    EXPECT_TRUE(hl::IsRtfText(hl::FromU16(stored.Text)));
    EXPECT_EQ(hl::RichToPlain(hl::FromU16(stored.Text)).trimmed(), QStringLiteral("plain body"));
    EXPECT_EQ(Row(bank), row);
    EXPECT_EQ(Label(bank), QStringLiteral("Aardvark"));
    EXPECT_TRUE(view.Model()->IndexOf(bank).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(doc.IsModified());

    // A full rebuild sorts. cards stays at row 0 as a folder, so the renamed note lands at row 1
    // even though its title now sorts first.
    view.RebuildTree();
    EXPECT_EQ(Row(bank), 1); // notes after folders
}

TEST_F(NotesViewTest, AChangedReminderFiresAnewAChangedTitleDoesNot) {
    const SYSTEMTIME fired = hl::LocalNow();
    struct Case {
        const char* what;
        std::function<void(NoteItem&)> change;
        bool keepsLastFired;
    };
    // Changing the reminder time, kind or days clears ReminderLastFired so the reminder fires
    // anew. A title change or a change to the seconds alone keeps it, so seconds do not count as a
    // time change.
    const Case cases[] = {
        {"title", [](NoteItem& i) { i.Title = u"renamed"; }, true},
        {"seconds only", [](NoteItem& i) { i.ReminderTime.wSecond = (i.ReminderTime.wSecond + 1) % 60; },
         true},
        {"time", [](NoteItem& i) { i.ReminderTime.wHour = (i.ReminderTime.wHour + 1) % 24; }, false},
        {"kind", [](NoteItem& i) { i.ReminderKind = hl::ReminderDaily; }, false},
        {"days", [](NoteItem& i) { i.ReminderDays = 0x10u; }, false},
    };
    for (const Case& c : cases) {
        Mgr().FindItem(visa)->ReminderLastFired = fired;
        view.SelectItem(visa);
        // The title box is filled from the changed item so the page and the working copy agree
        // when OK is pressed.
        prompter.dialogs.push_back(Sheet([&c](hl::CNotePropSheet& s) {
            NoteItem& item = s.WorkingItem();
            c.change(item);
            s.NotesPage()->TitleEdit()->setText(hl::FromU16(item.Title));
        }));
        Run(CommandId::OpenItem);
        // IsNever is true exactly when the last-fired time was reset.
        EXPECT_EQ(hl::IsNever(Mgr().FindItem(visa)->ReminderLastFired), !c.keepsLastFired) << c.what;
    }
}

TEST_F(NotesViewTest, NewItemsGoLastUnderTheSelectedFolderOrBesideTheSelectedNote) {
    // A note selected: the new note goes beside it, last, selected, with the starter body.
    view.SelectItem(visa);
    // Sheet({}) accepts without any edit.
    prompter.dialogs.push_back(Sheet({}));
    Run(CommandId::NewNote);
    const std::int32_t note = view.SelectedId();
    const NoteItem* added = Mgr().FindItem(note);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ParentId, cards);
    EXPECT_EQ(added->IsFolder, 0);
    EXPECT_EQ(added->Title, u"New Note");
    EXPECT_EQ(added->Icon, 16);
    // The starter body is NewNoteText, which the last test checks in full.
    EXPECT_TRUE(hl::RichToPlain(hl::FromU16(added->Text)).contains("mailto:support@hushledger.example"));
    // Row 1 under cards, right after Visa.
    EXPECT_EQ(Row(note), 1);
    EXPECT_TRUE(doc.IsModified());

    // The database item selected: a folder at the top, expanded into.
    view.SelectItem(0);
    prompter.dialogs.push_back(
        Sheet([](hl::CNotePropSheet& s) { s.NotesPage()->TitleEdit()->setText("Zeta"); }));
    Run(CommandId::NewFolder);
    const std::int32_t folder = view.SelectedId();
    EXPECT_EQ(Mgr().FindItem(folder)->ParentId, 0);
    EXPECT_EQ(Mgr().FindItem(folder)->IsFolder, 1);
    EXPECT_EQ(Mgr().FindItem(folder)->Icon, 1);
    EXPECT_EQ(Label(folder), QStringLiteral("Zeta"));
    // Row 2 under the database, after cards and bank, although a sort would put the new folder
    // before bank.
    EXPECT_EQ(Row(folder), 2);

    // Cancel adds nothing.
    const auto count = Mgr().Items.size();
    prompter.dialogs.push_back(Sheet({}, false));
    Run(CommandId::NewNote);
    // After the cancel, both the manager and the model keep their earlier sizes.
    EXPECT_EQ(Mgr().Items.size(), count);
    EXPECT_EQ(view.Model()->Size(), count);
}

TEST_F(NotesViewTest, NewNoteOnAStaleIdCounterKeepsEveryExistingItem) {
    // Older writers left counters at or below the ids in use; the new note must not land on one.
    Mgr().NextItemId = 0;
    view.SelectItem(cards);
    prompter.dialogs.push_back(Sheet({}));
    Run(CommandId::NewNote);
    const std::int32_t note = view.SelectedId();
    ASSERT_NE(Mgr().FindItem(note), nullptr);
    // The new id must exceed bank's, the last id added in SetUp.
    EXPECT_GT(note, bank);
    EXPECT_EQ(Mgr().FindItem(note)->ParentId, cards);
    EXPECT_EQ(Mgr().FindItem(0)->ParentId, -1);
    EXPECT_EQ(Mgr().FindItem(0)->IsFolder, 1);
    EXPECT_EQ(Mgr().FindItem(cards)->IsFolder, 1);
    EXPECT_EQ(Mgr().FindItem(cards)->Title, u"Cards");
    EXPECT_EQ(Mgr().FindItem(visa)->ParentId, cards);
    // Five items: the database, cards, Visa, bank and the new note. The model must hold the same
    // count.
    EXPECT_EQ(Mgr().Items.size(), 5u);
    EXPECT_EQ(view.Model()->Size(), 5u);
    EXPECT_EQ(view.Model()->IndexOf(visa).parent(), view.Model()->IndexOf(cards));
}

// What the user wrote is never dropped: with nothing selected (cleared, or not yet rebuilt after
// the database was replaced) the new item goes under the database item and is selected.
TEST_F(NotesViewTest, NewItemsWithNothingSelectedGoUnderTheDatabaseItem) {
    struct Case {
        const char* what;
        bool folder;
        bool rebuildDue;
    };
    for (const Case& c :
         {Case{"note, selection cleared", false, false}, Case{"folder, selection cleared", true, false},
          Case{"note, rebuild due", false, true}}) {
        SCOPED_TRACE(c.what);
        view.Tree()->selectionModel()->clear();
        // OnUpdate leaves a rebuild due and clears the selection, the second way of reaching no
        // selection.
        if (c.rebuildDue)
            view.OnUpdate();
        ASSERT_EQ(view.SelectedId(), -2);
        prompter.dialogs.push_back(
            Sheet([](hl::CNotePropSheet& s) { s.NotesPage()->TitleEdit()->setText("Written"); }));
        Run(c.folder ? CommandId::NewFolder : CommandId::NewNote);
        const std::int32_t id = view.SelectedId();
        const NoteItem* added = Mgr().FindItem(id);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Title, u"Written");
        EXPECT_EQ(added->ParentId, 0);
        EXPECT_EQ(added->IsFolder, c.folder ? 1 : 0);
        EXPECT_EQ(Label(id), QStringLiteral("Written"));
        EXPECT_EQ(view.Model()->IndexOf(id).parent(), view.Model()->IndexOf(0));
        EXPECT_EQ(view.Model()->Size(), Mgr().Items.size());
        EXPECT_TRUE(doc.IsModified());
        // The selection stays on it: no rebuild is left to take it away.
        QTest::qWait(2 * hl::kRefreshDelayMs);
        EXPECT_EQ(view.SelectedId(), id);
    }
}

TEST_F(NotesViewTest, CutCopyAndPasteMakeIndependentCopiesWithEveryField) {
    NoteItem& source = *Mgr().FindItem(visa);
    // Every kind of field is filled so the copies can be checked for all of them.
    source.ReminderOn = 1;
    source.TemplateId = 3;
    source.Fields[0] = u"4111";
    source.AttachName = u"scan.png";
    source.AttachData = std::vector<std::uint8_t>{1, 2, 3};
    source.AttachSize = 3;

    // Cut and Copy ignore folders; Paste ignores notes.
    view.SelectItem(cards);
    Run(CommandId::Cut);
    Run(CommandId::Copy);
    // For a folder, neither Cut nor Copy touched the clipboard or the document.
    EXPECT_EQ(doc.Clipboard(), nullptr);
    EXPECT_FALSE(doc.IsModified());

    view.SelectItem(visa);
    // Cut removes Visa from both the database and the tree, and marks the document modified.
    Run(CommandId::Cut);
    EXPECT_EQ(Mgr().FindItem(visa), nullptr);
    EXPECT_EQ(view.Model()->IndexOf(visa), QModelIndex());
    EXPECT_TRUE(doc.IsModified());
    view.SelectItem(bank);
    // Paste on a note adds nothing, and the selection stays on bank.
    Run(CommandId::Paste);
    EXPECT_EQ(view.SelectedId(), bank);

    // Two pastes of one clipboard item give two new items with different ids. Each is selected
    // after its paste.
    view.SelectItem(0);
    Run(CommandId::Paste);
    const std::int32_t first = view.SelectedId();
    view.SelectItem(0);
    Run(CommandId::Paste);
    const std::int32_t second = view.SelectedId();
    ASSERT_NE(first, second);
    for (std::int32_t id : {first, second}) {
        const NoteItem& copy = *Mgr().FindItem(id);
        EXPECT_EQ(copy.ParentId, 0);
        EXPECT_EQ(copy.Title, u"Visa");
        EXPECT_EQ(copy.Fields[0], u"4111");
        EXPECT_EQ(copy.ReminderOn, 1);
        EXPECT_EQ(copy.AttachData, (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(view.Model()->IndexOf(id).data(Qt::FontRole).value<QFont>().bold());
    }
    // Changing one copy's attachment bytes leaves the other copy and the clipboard as they were,
    // so each paste holds its own data.
    Mgr().FindItem(first)->AttachData->at(0) = 9;
    EXPECT_EQ(Mgr().FindItem(second)->AttachData->at(0), 1);
    EXPECT_EQ(doc.Clipboard()->AttachData->at(0), 1);
    EXPECT_EQ(Row(second), 3); // appended after the last child
}

TEST_F(NotesViewTest, DeleteAsksAndRemovesTheFolderWithEverythingBelowIt) {
    const auto inner = Mgr().AddItem(cards, 1, true, u"inner", u"", u"", hl::LocalNow());
    const auto deep = Mgr().AddItem(inner, 16, false, u"deep", u"", u"", hl::LocalNow());
    view.RebuildTree();

    view.SelectItem(0);
    Run(CommandId::Delete); // the database item is never deleted, nothing is asked
    EXPECT_TRUE(prompter.messages.empty());

    view.SelectItem(cards);
    // Cancel keeps the folder and leaves the document unmodified, but the question is still
    // recorded.
    prompter.answers.push_back(MsgAnswer::Cancel);
    Run(CommandId::Delete);
    EXPECT_NE(Mgr().FindItem(cards), nullptr);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Are you sure that you want to delete the selected folder?"));
    EXPECT_EQ(prompter.messages[0].icon, hl::MsgIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, hl::MsgButtons::OkCancel);

    prompter.answers.push_back(MsgAnswer::Ok);
    // OK deletes the folder together with its note, its subfolder and the note inside that. bank,
    // outside the folder, stays.
    Run(CommandId::Delete);
    for (std::int32_t id : {cards, visa, inner, deep}) {
        EXPECT_EQ(Mgr().FindItem(id), nullptr) << id;
        EXPECT_FALSE(view.Model()->IndexOf(id).isValid()) << id;
    }
    EXPECT_NE(Mgr().FindItem(bank), nullptr);
    EXPECT_TRUE(doc.IsModified());

    view.SelectItem(bank);
    prompter.answers.push_back(MsgAnswer::Ok);
    Run(CommandId::Delete);
    // A note gets the note wording instead of the folder wording.
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Are you sure that you want to delete the selected note?"));
    EXPECT_EQ(Mgr().FindItem(bank), nullptr);
}

TEST_F(NotesViewTest, KeysOpenDeleteAndMoveAsInATree) {
    view.Tree()->setFocus();
    view.SelectItem(0);
    // cards was expanded in SetUp, so a second Down from it reaches Visa.
    QTest::keyClick(view.Tree(), Qt::Key_Down);
    EXPECT_EQ(view.SelectedId(), cards);
    QTest::keyClick(view.Tree(), Qt::Key_Down);
    EXPECT_EQ(view.SelectedId(), visa);

    prompter.dialogs.push_back(Sheet({}, false));
    // Return opens the sheet for Visa, and the queued step cancels it.
    QTest::keyClick(view.Tree(), Qt::Key_Return);
    EXPECT_EQ(prompter.dialogTitles.size(), 1u);

    prompter.answers.push_back(MsgAnswer::Cancel);
    // Delete asks the question, and Cancel keeps Visa.
    QTest::keyClick(view.Tree(), Qt::Key_Delete);
    EXPECT_EQ(prompter.messages.size(), 1u);

    // The menu key shows the menu of the selected item.
    prompter.menuChoices.push_back(-1);
    // A keyboard context-menu event carries no row position, so the menu follows the selected
    // item, Visa.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              view.Tree()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(view.Tree(), &menuKey);
    ASSERT_EQ(prompter.menus.size(), 1u);
    EXPECT_EQ(prompter.menus[0].value(2), QStringLiteral("Cut"));

    // A double tap opens too.
    prompter.dialogs.push_back(Sheet({}, false));
    const QPoint at = RowRect(bank).center();
    // The single click selects bank before the double click opens it.
    QTest::mouseClick(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.Tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(prompter.dialogTitles.size(), 2u);
}

TEST_F(NotesViewTest, OpeningTheDatabaseItemShowsTheDatabaseProperties) {
    view.SelectItem(0);
    // Rejects the dialog at once; only its title is checked.
    prompter.dialogs.push_back([](QDialog& dialog) { dialog.reject(); });
    Run(CommandId::OpenItem);
    ASSERT_EQ(prompter.dialogTitles.size(), 1u);
    EXPECT_EQ(prompter.dialogTitles[0], QStringLiteral("Database Properties"));
}

} // namespace

namespace {

// The run of a document that holds exactly this text.
const hl::TextRun* RunWithText(const hl::RtfDocument& doc, std::u16string_view text) {
    // Scans paragraphs and their runs in order. It returns the first run whose text equals the
    // argument exactly, or null when none does.
    for (const hl::Paragraph& p : doc.paragraphs)
        for (const hl::TextRun& run : p.runs)
            if (run.text == text)
                return &run;
    return nullptr;
}

TEST(NewNoteText, IsTahomaEightPointWithItsFormatsAndThisProjectsAddresses) {
    const QString text = hl::NewNoteText();
    ASSERT_TRUE(hl::IsRtfText(text));
    hl::RtfReadStatus status;
    // unbalanced reports braces that did not pair up.
    const hl::RtfDocument doc = hl::ReadRtf(text.toStdU16String(), &status);
    EXPECT_FALSE(status.unbalanced);
    std::vector<std::u16string> paragraphs;
    for (const hl::Paragraph& p : doc.paragraphs) {
        std::u16string line;
        for (const hl::TextRun& run : p.runs) {
            line += run.text;
            EXPECT_EQ(run.format.face, u"Tahoma");
            // 16 half points is eight points, since RTF font sizes count half points.
            EXPECT_EQ(run.format.halfPoints, 16);
        }
        paragraphs.push_back(line);
    }
    // At least eight paragraphs, empty ones included; only the first eight are compared.
    ASSERT_GE(paragraphs.size(), 8u);
    EXPECT_EQ(paragraphs[0],
              u"In order to use the spell checker and/or the text formatting functions, such as "
              u"bold, italic, underline, sizing, coloring and etc, use the context menu.");
    EXPECT_EQ(paragraphs[1], u"");
    EXPECT_EQ(
        paragraphs[2],
        u"To add links to your notes start them with 'http://', 'file://', 'ftp://', 'mailto:' and etc.");
    EXPECT_EQ(paragraphs[3], u"");
    EXPECT_EQ(paragraphs[4], u"For example:");
    EXPECT_EQ(paragraphs[5], u"http://www.hushledger.example/");
    EXPECT_EQ(paragraphs[6], u"mailto:support@hushledger.example");
    EXPECT_EQ(paragraphs[7], u"");

    struct Expected {
        std::u16string_view text;
        bool bold, italic, underline;
        hl::ColourRef colour;
    };
    // Each phrase must be a run of its own with exactly these flags and colour. kAutoColour stands
    // for the default text colour.
    for (const Expected& e : {
             Expected{u"spell checker", true, false, false, hl::MakeColour(128, 0, 0)},
             Expected{u"text formatting functions", true, false, false, hl::MakeColour(0, 128, 0)},
             Expected{u"bold", true, false, false, hl::kAutoColour},
             Expected{u"italic", false, true, false, hl::kAutoColour},
             Expected{u"underline", false, false, true, hl::kAutoColour},
             Expected{u"coloring", false, false, false, hl::MakeColour(255, 0, 0)},
         }) {
        const hl::TextRun* run = RunWithText(doc, e.text);
        ASSERT_NE(run, nullptr) << hl::ToUtf8(e.text);
        EXPECT_EQ(run->format.bold, e.bold) << hl::ToUtf8(e.text);
        EXPECT_EQ(run->format.italic, e.italic) << hl::ToUtf8(e.text);
        EXPECT_EQ(run->format.underline, e.underline) << hl::ToUtf8(e.text);
        EXPECT_EQ(run->format.colour, e.colour) << hl::ToUtf8(e.text);
    }
}

} // namespace
