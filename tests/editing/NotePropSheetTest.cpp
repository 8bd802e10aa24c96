/*
 * Checks the note property sheet as a whole: which pages it builds for folders and notes, its
 * layout on small and large screens, how OK stores the working item, and when Cancel, Escape or
 * closing must ask before throwing edits away. The sheet edits a NoteItem passed by reference,
 * activating and deactivating its pages as tabs change; each page loads from the item on
 * activation and writes back on deactivation. Test pages (ProbePage, WritingPage) are added with
 * AddPage to watch that protocol and to write into the item on their own. A ScriptedPrompter
 * stands in for message boxes: it records each message and returns answers queued in advance, and
 * TearDown requires every queued answer to have been used.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

#include "TestTime.h"
#include "ScriptedPrompter.h"
#include "UrlCatcher.h"
#include "document/NotesDoc.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Icons.h"
#include "widgets/RichEdit.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/StaticEx.h"

namespace {

using hl::CNotePropSheet;
using hl::NoteItem;
using hl::NotePage;

// A page that records the protocol calls it receives.
class ProbePage : public hl::CNotePropPage {
public:
    // Passes false, a title and a null icon to the base page; the counters below record how often
    // the sheet drives each step.
    explicit ProbePage(NoteItem& item) : CNotePropPage(item, false, QStringLiteral("Probe"), QIcon()) {}
    // Records the title it finds so a test can see what earlier pages wrote into the shared item
    // before this page became active.
    bool OnSetActive() override {
        ++activations;
        titleSeen = Item().Title;
        return true;
    }
    // Always accepts being left, so any refusal in a test comes from another page.
    bool OnKillActive() override {
        ++deactivations;
        return true;
    }
    int inits = 0, activations = 0, deactivations = 0;
    std::u16string titleSeen;

protected:
    void OnInitDialog() override { ++inits; }
};

using hl::test::At;

// Collects the tab labels in order so a whole tab bar can be compared at once.
QStringList TabTexts(const CNotePropSheet& sheet) {
    QStringList texts;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        texts << sheet.Tabs()->tabText(i);
    return texts;
}

// The fixture item is a note with icon 20, a plain-text body, a fixed edit time and one data
// field, so tests can tell stored values from defaults.
class NotePropSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.NewDatabase();
        item.IsFolder = 0;
        item.Icon = 20;
        item.Title = u"Visa";
        item.Text = u"plain body";
        item.LastEdited = At(2024, 3, 14, 14, 5);
        item.Fields[0] = u"4111";
    }
    void TearDown() override { prompter.ExpectDone(); }

    hl::NotesMgr db;
    NoteItem item;
    hl::test::ScriptedPrompter prompter;
};

// SheetPages gives the page order on its own; the loop then checks that a built sheet shows
// exactly those tabs, each with an icon.
TEST_F(NotePropSheetTest, EachSheetOffersItsPagesInTabOrderWithTheNotesPageFirst) {
    EXPECT_EQ(hl::SheetPages(true), (std::vector<NotePage>{NotePage::Notes, NotePage::Icons}));
    EXPECT_EQ(hl::SheetPages(false), (std::vector<NotePage>{NotePage::Notes, NotePage::Data, NotePage::Icons,
                                                            NotePage::Reminder, NotePage::File}));
    // A default item starts as a folder; the sheet's folder argument must override IsFolder,
    // setting it to 0 for a note sheet.
    for (bool folder : {true, false}) {
        NoteItem fresh; // starts as a folder with the default icon
        CNotePropSheet sheet(db, fresh, folder, prompter);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Note"));
        EXPECT_EQ(fresh.IsFolder, folder ? 1 : 0);
        // Only pages that exist are shown; none is an empty placeholder.
        const QStringList tabs =
            folder ? QStringList{"Notes", "Icons"} : QStringList{"Notes", "Data", "Icons", "Reminder", "File"};
        EXPECT_EQ(TabTexts(sheet), tabs);
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            EXPECT_FALSE(sheet.Tabs()->tabIcon(i).isNull()) << i;
        // The icon stays at -1 while the sheet is only built and gets its default only once the
        // sheet is shown: 1 for a folder and 16 for a note.
        EXPECT_EQ(fresh.Icon, -1);
        sheet.show();
        EXPECT_EQ(sheet.ActiveIndex(), 0);
        EXPECT_EQ(fresh.Icon, folder ? 1 : 16);
        const QIcon expected = folder ? hl::FolderIcon(1) : hl::NoteIcon(16);
        EXPECT_EQ(sheet.NotesPage()->IconPicture()->GetIcon().toImage(),
                  expected.pixmap(QSize(32, 32), sheet.devicePixelRatioF()).toImage());
        sheet.reject();
    }
}

// Every page of a note, the widest of them included, fits the smallest phone screen.
TEST_F(NotePropSheetTest, EveryPageFitsA240By320Screen) {
    // Copying the fixture item gives each pass a fresh working item, because the sheet writes into
    // it.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "note");
        NoteItem working = item;
        CNotePropSheet sheet(db, working, folder, prompter);
        sheet.resize(240, 320);
        sheet.show();
        for (int i = 0; i < sheet.PageCount(); ++i) {
            sheet.SetActivePage(i);
            QCoreApplication::processEvents();
            EXPECT_EQ(sheet.size(), QSize(240, 320)) << i;
            // The sheet must not grow to fit a page, so each page's minimum width hint has to fit
            // inside the width it was given.
            EXPECT_LE(sheet.Page(i)->minimumSizeHint().width(), sheet.Page(i)->width()) << i;
        }
        sheet.reject();
    }
}

// OK straight away passes every page's checks, because the fixture title is not empty.
TEST_F(NotePropSheetTest, OkAtOnceStampsTheTimeAndStoresTheBodyAsRichText) {
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.show();
    hl::CNotePropNotes& page = *sheet.NotesPage();
    EXPECT_EQ(page.TimeLabel()->text(), hl::FormatSystemTime(At(2024, 3, 14, 14, 5)));
    // FormatSystemTime shows 14:05 as 02:05, so the label is expected to use a 12-hour clock.
    EXPECT_TRUE(page.TimeLabel()->text().startsWith(QStringLiteral("02:05")))
        << page.TimeLabel()->text().toStdString();
    EXPECT_EQ(page.TitleEdit()->text(), QStringLiteral("Visa"));
    EXPECT_EQ(page.BodyEdit()->toPlainText(), QStringLiteral("plain body"));

    // Taken just before OK, so the stamped edit time cannot be earlier than this reading.
    const SYSTEMTIME before = hl::LocalNow();
    sheet.SoftKeys()->Left()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(hl::TimeBefore(item.LastEdited, before));
    // A body loaded as plain text is stored back as rich text whose plain form is the same words.
    EXPECT_TRUE(hl::IsRtfText(hl::FromU16(item.Text)));
    EXPECT_EQ(hl::RichToPlain(hl::FromU16(item.Text)).trimmed(), QStringLiteral("plain body"));
    EXPECT_EQ(item.Title, u"Visa");
    EXPECT_EQ(item.Fields[0], u"4111");
    EXPECT_EQ(item.Icon, 20);
}

// A rich body the user has not changed must be stored exactly as loaded, because the editor would
// lose parts of it if it wrote it again.
TEST_F(NotePropSheetTest, AnUntouchedRichBodyIsStoredBackAsItWasAndAnEditedOneFromTheEditor) {
    // Bodies holding what the editor shows differently or not at all.
    const std::u16string bodies[] = {
        u"{\\rtf1\\ansi{\\pict\\pngblip\\picw1\\pich1 89504e47}\\par}",
        u"{\\rtf1\\ansi{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}\\fi-360\\li720 first\\par}",
        u"{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}",
        u"{\\rtf1\\ansi{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} x{\\footnote note}\\par}",
        u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier;}} odd   spacing\\super 2\\nosupersub\\par\\par}",
    };
    // Each body holds something the editor drops or reformats: an embedded picture, list
    // numbering, a table, a field or footnote, or spacing and superscript.
    for (const std::u16string& body : bodies) {
        item.Text = body;
        {
            // The inner scope destroys each sheet before the stored text is compared.
            CNotePropSheet sheet(db, item, false, prompter);
            sheet.show();
            // Switching tabs and back is no edit either.
            sheet.Tabs()->setCurrentIndex(1);
            // Tab 1 is the Data page on a note sheet; going there and back makes the Notes page
            // store its state once without changing the body.
            sheet.Tabs()->setCurrentIndex(0);
            sheet.SoftKeys()->Left()->click();
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
        }
        // The check is on exact text, so even one reformatted control word would fail it.
        EXPECT_EQ(item.Text, body);
    }

    // This sheet loads the last body from the loop, left untouched in the item by the previous
    // pass.
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.show();
    // Typing one character makes the body an edit, so it is now stored from the editor.
    QTextEdit* body = sheet.NotesPage()->BodyEdit();
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral("!"));
    sheet.SoftKeys()->Left()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(hl::IsRtfText(hl::FromU16(item.Text)));
    const QString plain = hl::RichToPlain(hl::FromU16(item.Text));
    // The three spaces survive, and the superscript 2 follows the word directly once the
    // formatting is flattened to plain text.
    EXPECT_TRUE(plain.contains(QStringLiteral("odd   spacing2"))) << plain.toStdString();
    EXPECT_TRUE(plain.endsWith(QStringLiteral("!"))) << plain.toStdString();
}

// Yes keeps the original body and closes, No stores the edited body and closes, and Cancel stays
// open with the original untouched.
TEST_F(NotePropSheetTest, AnEditThatWouldDropContentAsksWhichBodyToKeep) {
    // The footnote is content the editor cannot keep, while the field's result text 3 stays
    // visible in the editor.
    const std::u16string original = u"{\\rtf1\\ansi Body{\\footnote a footnote} and {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}";
    struct Case {
        hl::MsgAnswer answer;
        bool closes;
        bool keepsOriginal;
    };
    // Each case queues exactly one answer for the question OK raises.
    for (const Case& c : {Case{hl::MsgAnswer::Yes, true, true}, Case{hl::MsgAnswer::No, true, false},
                          Case{hl::MsgAnswer::Cancel, false, true}}) {
        item.Text = original;
        prompter.answers.push_back(c.answer);
        CNotePropSheet sheet(db, item, false, prompter);
        sheet.show();
        QTextEdit* body = sheet.NotesPage()->BodyEdit();
        body->moveCursor(QTextCursor::End);
        QTest::keyClicks(body, QStringLiteral(" typed"));
        sheet.SoftKeys()->Left()->click();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().text,
                  QStringLiteral("This note contains content the editor cannot keep; keep the original body or "
                                 "save the edited one?"));
        EXPECT_EQ(prompter.messages.back().icon, hl::MsgIcon::Question);
        EXPECT_EQ(sheet.isVisible(), !c.closes);
        if (c.keepsOriginal) {
            EXPECT_EQ(item.Text, original);
        } else {
            const QString plain = hl::RichToPlain(hl::FromU16(item.Text));
            // The footnote text is gone while the field result and the typed words remain.
            EXPECT_EQ(plain.trimmed(), QStringLiteral("Body and 3 typed")) << plain.toStdString();
        }
        // A sheet still open after Cancel still holds the typed edit, so rejecting it asks to
        // discard and needs one more queued answer.
        if (!c.closes)
            prompter.answers.push_back(hl::MsgAnswer::Discard); // the edit is still there: leaving asks
        sheet.reject();
    }
    // A body without such content is stored from the editor without a question.
    prompter.messages.clear();
    // A hyperlink field is content the editor keeps, so this body is stored from the editor
    // without any question.
    item.Text = u"{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"http://a.example/\"}{\\fldrslt link}}\\par}";
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.show();
    QTest::keyClicks(sheet.NotesPage()->BodyEdit(), QStringLiteral("x"));
    sheet.SoftKeys()->Left()->click();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(hl::RichToPlain(hl::FromU16(item.Text)).contains(QStringLiteral("link")));
}

// Pages are initialised lazily, load from the item each time they become active, and an empty
// title stops both tab changes and OK.
TEST_F(NotePropSheetTest, PagesLoadOnEveryActivationAndAnEmptyTitleKeepsTheSheetOnItsPage) {
    CNotePropSheet sheet(db, item, false, prompter);
    // The sheet takes the page through AddPage; the test keeps a raw pointer only to read its
    // counters.
    auto* probe = new ProbePage(item);
    sheet.AddPage(probe);
    // The added page comes after every page the sheet made itself, so it is the last tab.
    const int probeTab = sheet.PageCount() - 1; // after the pages the sheet makes itself
    sheet.show();
    hl::CNotePropNotes& notes = *sheet.NotesPage();
    // Showing the sheet activates only the first page, so the probe has not been initialised yet.
    EXPECT_EQ(probe->inits, 0); // made when first shown

    // A typed title reaches the next page through the working item and survives the way back.
    notes.TitleEdit()->clear();
    // The title reaches the probe only through the item, written when the Notes page is left.
    QTest::keyClicks(notes.TitleEdit(), QStringLiteral("Typed"));
    sheet.Tabs()->setCurrentIndex(probeTab);
    EXPECT_EQ(sheet.ActiveIndex(), probeTab);
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->titleSeen, u"Typed");
    sheet.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(notes.TitleEdit()->text(), QStringLiteral("Typed"));
    EXPECT_EQ(probe->deactivations, 1);

    // The page reloads from the item each time it shows.
    sheet.Tabs()->setCurrentIndex(probeTab);
    // Changed directly in the item while the probe is active, so the Notes page must load the new
    // title when it shows again.
    item.Title = u"Changed meanwhile";
    sheet.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(notes.TitleEdit()->text(), QStringLiteral("Changed meanwhile"));
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->activations, 2);

    // An empty title: the warning, and the tab does not change.
    notes.TitleEdit()->clear();
    // Leaving the Notes page with an empty title shows one warning and leaves both the active page
    // and the tab bar on 0.
    sheet.Tabs()->setCurrentIndex(probeTab);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("The title cannot be empty."));
    EXPECT_EQ(prompter.messages[0].icon, hl::MsgIcon::Exclamation);
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
    EXPECT_EQ(probe->activations, 2);

    // OK refuses the same way and the sheet stays open; Cancel asks no page to accept, only
    // whether the changes may go.
    sheet.SoftKeys()->Left()->click();
    // OK runs the same title check and raises a second warning.
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(sheet.isVisible());
    // The Notes page wrote the empty title into the item before its check refused, and the refusal
    // does not undo that write.
    EXPECT_TRUE(item.Title.empty()); // what the page wrote stays in the working item
    // Cancel finds changes and asks to discard them; the queued Discard lets the sheet close as
    // rejected.
    prompter.answers.push_back(hl::MsgAnswer::Discard);
    sheet.SoftKeys()->Right()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].text, QStringLiteral("Discard the changes to this note?"));
    // Cancel asks no page to accept, so the count is unchanged since the probe was last left.
    EXPECT_EQ(probe->deactivations, 2);
}

// A page that writes a value of its own into the item when it is left, as the Reminder page
// stores its time without seconds, or the File page's buttons change the item at once.
class WritingPage : public hl::CNotePropPage {
public:
    // When left it always zeroes the seconds of the reminder time, and when edited it also sets
    // TemplateId to 4.
    explicit WritingPage(NoteItem& item) : CNotePropPage(item, false, QStringLiteral("Writing"), QIcon()) {}
    // Its writes happen only on deactivation, which lets the tests separate a page that normalises
    // the item from one that records a real edit.
    bool OnKillActive() override {
        Item().ReminderTime.wSecond = 0;
        if (edited)
            Item().TemplateId = 4;
        return true;
    }
    // Set by a test to act as a user edit made on this page.
    bool edited = false;
};

// Cancel must ask only for real edits: text still in a box, text carried over by a tab change, or
// a page's own edit, but not normalising writes or text typed and then erased.
TEST_F(NotePropSheetTest, CancelAsksBeforeDroppingChangesAndClosesAtOnceWithoutThem) {
    struct Case {
        const char* what;
        std::function<void(CNotePropSheet&, WritingPage&)> edit;
        bool asks;
    };
    // Each case edits the sheet in one way and states whether Cancel should ask.
    const Case cases[] = {
        // A plain body is stored back as rich text and the time is stamped: neither is an edit.
        {"nothing", [](CNotePropSheet&, WritingPage&) {}, false},
        {"a title still in its box",
         [](CNotePropSheet& s, WritingPage&) { QTest::keyClicks(s.NotesPage()->TitleEdit(), "x"); }, true},
        {"a body still in its editor",
         [](CNotePropSheet& s, WritingPage&) { QTest::keyClicks(s.NotesPage()->BodyEdit(), "more"); }, true},
        {"a title typed and rubbed out",
         [](CNotePropSheet& s, WritingPage&) {
             // Typing x and then Backspace leaves the title as it was, which must count as no
             // change.
             QTest::keyClicks(s.NotesPage()->TitleEdit(), "x");
             QTest::keyClick(s.NotesPage()->TitleEdit(), Qt::Key_Backspace);
         },
         false},
        {"a visit to a page that stores its own form",
         [](CNotePropSheet& s, WritingPage&) { s.SetActivePage(s.PageCount() - 1); }, false},
        {"a title typed, then another tab",
         [](CNotePropSheet& s, WritingPage&) {
             QTest::keyClicks(s.NotesPage()->TitleEdit(), "x");
             s.SetActivePage(s.PageCount() - 1);
         },
         true},
        {"an edit on the visible added page",
         [](CNotePropSheet& s, WritingPage& page) {
             s.SetActivePage(s.PageCount() - 1);
             page.edited = true;
         },
         true},
    };
    // Each case builds its own working item and sheet so that writes from one case cannot leak
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteItem working = item;
        // 30 seconds makes the writing page's zeroing a visible change to the item, one that must
        // still not count as an edit.
        working.ReminderTime.wSecond = 30;
        CNotePropSheet sheet(db, working, false, prompter);
        auto* page = new WritingPage(working);
        sheet.AddPage(page);
        sheet.show();
        c.edit(sheet, *page);
        // Messages from the edit itself are cleared so that only Cancel's questions are counted.
        prompter.messages.clear();
        if (c.asks) {
            // Keep editing: the sheet stays with the edit; Discard: it closes.
            prompter.answers = {hl::MsgAnswer::Cancel, hl::MsgAnswer::Discard};
            // The first answer, Cancel, keeps the sheet open with the edit in place.
            sheet.SoftKeys()->Right()->click();
            EXPECT_TRUE(sheet.isVisible());
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Discard the changes to this note?"));
            EXPECT_EQ(prompter.messages[0].buttons, hl::MsgButtons::DiscardKeepEditing);
            // Exactly one answer has been used, leaving Discard queued for the second Cancel.
            EXPECT_TRUE(prompter.answers.size() == 1u);
        }
        sheet.SoftKeys()->Right()->click();
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        // The second Cancel asks again only in the asking cases, so there are two messages there
        // and none elsewhere.
        EXPECT_EQ(prompter.messages.size(), c.asks ? 2u : 0u);
        prompter.ExpectDone();
    }
}

// Escape in either edit box, and closing the window, must run the same discard question as the
// Cancel soft key.
TEST_F(NotePropSheetTest, EscapeAndTheTitleBarCloseAskAsCancelDoes) {
    // Each entry is a different way to dismiss the sheet, applied twice per pass: once answered
    // Cancel, once Discard.
    const std::function<void(CNotePropSheet&)> ways[] = {
        [](CNotePropSheet& s) { QTest::keyClick(s.NotesPage()->TitleEdit(), Qt::Key_Escape); },
        [](CNotePropSheet& s) { QTest::keyClick(s.NotesPage()->BodyEdit(), Qt::Key_Escape); },
        [](CNotePropSheet& s) { s.close(); },
    };
    // The index is traced so that a failure names which way of dismissing failed.
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        NoteItem working = item;
        CNotePropSheet sheet(db, working, false, prompter);
        sheet.show();
        QTest::keyClicks(sheet.NotesPage()->BodyEdit(), "a long note");
        prompter.messages.clear();
        // Answering Cancel must keep the sheet open and the typed text in the body editor.
        prompter.answers = {hl::MsgAnswer::Cancel};
        ways[i](sheet);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(sheet.NotesPage()->BodyEdit()->toPlainText().contains("a long note"));
        // Discard closes the sheet, and the working item's title is still the one loaded.
        prompter.answers = {hl::MsgAnswer::Discard};
        ways[i](sheet);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(working.Title, u"Visa");
        prompter.ExpectDone();
    }
}

// The Notes page keeps a 5-pixel margin on every side at both a small and a large size.
TEST_F(NotePropSheetTest, TheNotesPageStretchesItsControlsToTheMargins) {
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.show();
    hl::CNotePropNotes& page = *sheet.NotesPage();
    // The same geometry must hold at 240 by 320 and at 640 by 480.
    for (QSize size : {QSize(240, 320), QSize(640, 480)}) {
        sheet.resize(size);
        QApplication::processEvents();
        // QRect::right() is inclusive, so a control ending at the margin has right() + 1 equal to
        // the page width less 5; at 240 pixels wide that edge is 235 if the page fills the sheet.
        const int right = page.width() - 5;
        EXPECT_EQ(page.TitleEdit()->geometry().right() + 1, right);
        EXPECT_EQ(page.TimeLabel()->geometry().right() + 1, right);
        EXPECT_EQ(page.TimeLabel()->y(), page.IconPicture()->y());
        const QRect body = page.BodyEdit()->geometry();
        EXPECT_EQ(body.left(), 5);
        EXPECT_EQ(body.right() + 1, right);
        // The body starts 3 pixels below the title box and ends 5 pixels above the bottom of the
        // page.
        EXPECT_EQ(body.top(), page.TitleEdit()->geometry().bottom() + 1 + 3);
        EXPECT_EQ(body.bottom() + 1, page.height() - 5);
        EXPECT_GE(page.IconPicture()->width(), 32);
    }
}

// A click inside a URL in the body must open that URL once.
TEST_F(NotePropSheetTest, ATapOnALinkInTheBodyOpensIt) {
    item.Text = u"See http://www.hushledger.example/ for more";
    // The catcher is registered for the http scheme and records the URLs opened instead of letting
    // them reach another program.
    hl::test::UrlCatcher catcher({QStringLiteral("http")});
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.resize(320, 320);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTextEdit* body = sheet.NotesPage()->BodyEdit();
    QTextCursor cursor(body->document());
    // Position 8 is past the four characters of "See ", so it falls inside the link.
    cursor.setPosition(8);
    // The click goes to the centre of the cursor rectangle at that position, a point on the link
    // text, mapped in viewport coordinates.
    const QPoint at = body->cursorRect(cursor).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
    // Exactly one URL must be opened, and it must be the full address from the body.
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("http://www.hushledger.example/")));
    sheet.reject();
}

} // namespace
