#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "app/NotesApp.h"
#include "document/NotesDoc.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/Settings.h"
#include "views/NotesView.h"
#include "widgets/SoftKeyBar.h"

namespace hl::test {
namespace {

// Runs every dialog in its real modal loop; messages still come from the script.
class LoopPrompter : public ScriptedPrompter {
public:
    int Exec(QDialog& dialog) override {
        dialogTitles.push_back(dialog.windowTitle());
        return dialog.exec();
    }
};

// A close request on the main window while a note's sheet runs its modal loop: the sheet decides
// first, nothing is cleared under it, and the close goes on only once it has ended.
TEST(CloseUnderDialog, TheOpenSheetDecidesBeforeTheDatabaseIsClosed) {
    struct Case {
        const char* what;
        bool databaseModified;
        std::deque<MsgAnswer> answers; // to the discard question, then to the save prompt
        bool sheetEndsOnTheClose;
        bool frameCloses;
    };
    const Case cases[] = {
        {"keep editing, then OK", false, {MsgAnswer::Cancel}, false, false},
        {"discard, then cancel the save prompt", true, {MsgAnswer::Discard, MsgAnswer::Cancel}, true, false},
        {"discard, nothing to save", false, {MsgAnswer::Discard}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore store;
        LoopPrompter prompter;
        CNotesApp::Options options;
        options.store = &store;
        options.prompter = &prompter;
        options.registerFileAssociation = false;
        options.showStartUpChooser = false;
        CNotesApp app(options);
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.Frame();
        CNotesDoc& doc = app.Doc();
        const std::int32_t note = doc.Mgr().AddItem(kRootId, 16, false, u"Visa", u"body", u"", LocalNow());
        doc.SetModified(c.databaseModified);
        auto* view = dynamic_cast<CNotesView*>(frame.View());
        ASSERT_NE(view, nullptr);
        view->RebuildTree();
        view->SelectItem(note);
        prompter.answers = c.answers;

        bool sheetSeen = false;
        QTimer::singleShot(0, &frame, [&] {
            auto* sheet = qobject_cast<CNotePropSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            sheetSeen = true;
            QTest::keyClicks(sheet->NotesPage()->TitleEdit(), " edited");
            ASSERT_NE(frame.windowHandle(), nullptr);
            frame.windowHandle()->close();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, "Discard the changes to this note?");
            // Nothing was cleared and nothing closed while the sheet was still open.
            EXPECT_EQ(sheet->isVisible(), !c.sheetEndsOnTheClose);
            EXPECT_TRUE(frame.isVisible());
            EXPECT_NE(doc.Mgr().FindItem(note), nullptr);
            if (sheet->isVisible())
                sheet->SoftKeys()->Left()->click();
        });
        // Should the sheet never end, the test fails instead of waiting for ever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &frame, [] {
            ADD_FAILURE() << "the sheet was still open";
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(QDialog::Rejected);
        });
        watchdog.start(10000);
        ASSERT_TRUE(app.Router().Execute(CommandId::OpenItem));
        watchdog.stop();
        EXPECT_TRUE(sheetSeen);

        // The close goes on after the sheet's loop has returned.
        QTest::qWait(200);
        EXPECT_EQ(frame.isVisible(), !c.frameCloses);
        if (c.databaseModified) {
            ASSERT_EQ(prompter.messages.size(), 2u);
            EXPECT_EQ(prompter.messages[1].text, "Save changes to Untitled?");
        } else {
            EXPECT_EQ(prompter.messages.size(), 1u);
        }
        if (!c.frameCloses) {
            const NoteItem* stored = doc.Mgr().FindItem(note);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->Title, c.sheetEndsOnTheClose ? u"Visa" : u"Visa edited");
            EXPECT_TRUE(doc.IsModified());
        }
        prompter.ExpectDone();
        frame.hide();
    }
}

} // namespace
} // namespace hl::test
