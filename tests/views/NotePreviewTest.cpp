/*
 * Checks the side pane that shows whatever is selected in the notes tree: the title, the edit
 * time, the rendered body, and a details label built from account-type, reminder and attachment
 * rows. The fixture places a CNotesView and a CNotePreview built on it in one window. It fills a
 * fresh document with a folder, a rich-text note inside that folder and a plain note, then
 * rebuilds the tree. The preview then follows the view's selection, its model's relabels, edits
 * made through the property sheet, deletes, and replacement of the document. The row builders
 * AccountRows, IsSecretCaption, ReminderRows and AttachmentRows are tested on their own with
 * hand-built items.
 */
#include <QHBoxLayout>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "UrlCatcher.h"
#include "document/NotesDoc.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"
#include "views/NotePreview.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/DisplayFormats.h"
#include "widgets/SoftKeyBar.h"

namespace hl {
namespace {

using test::ScriptedPrompter;

// An RTF body with a font table, a bold group, a bare https link and a paragraph break. The tests
// expect it to render as two plain lines, with the bold run kept and the link clickable.
constexpr char16_t kRichBody[] = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 Plain {\\b Bold} and "
                                 u"https://bank.example/login here\\par second line}";

// A tree and its preview side by side, as the main window shows them on a wide screen.
class NotePreviewTest : public ::testing::Test {
protected:
    // Items are added before the first RebuildTree, so that rebuild already holds them. expandAll
    // makes the nested Visa row visible for selecting and for the drop point used later.
    void SetUp() override {
        doc.NewDocument();
        Mgr().Title = u"Family accounts";
        Mgr().Description = u"Shared logins\nand cards";
        const SYSTEMTIME t = LocalNow();
        cards = Mgr().AddItem(kRootId, 3, true, u"Cards", u"folder body", u"", t);
        visa = Mgr().AddItem(cards, 20, false, u"Visa", kRichBody, u"", t);
        typed = Mgr().AddItem(kRootId, 16, false, u"typed", u"plain body\nline two", u"", t);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(preview);
        window.resize(800, 500);
        window.show();
        view->RebuildTree();
        view->Tree()->expandAll();
    }
    void TearDown() override { prompter.ExpectDone(); }

    NotesMgr& Mgr() { return doc.Mgr(); }
    QString Title() const { return preview->TitleLabel()->text(); }
    QString Body() const { return preview->Body()->toPlainText(); }

    // Declared before doc because the document is built with a reference to it.
    ScriptedPrompter prompter;
    CNotesDoc doc{nullptr, prompter};
    // Declared after doc, so the window is destroyed first. The view and preview, reparented to it
    // by the layout, go with it while the document they refer to still exists.
    QWidget window;
    CNotesView* view = new CNotesView(doc, nullptr, &window);
    CNotePreview* preview = new CNotePreview(*view, &window);
    // Ids returned by AddItem in SetUp; each stays zero until then.
    std::int32_t cards = 0, visa = 0, typed = 0;
};

TEST_F(NotePreviewTest, FollowsTheSelectionWithTitleTimeAndBody) {
    // Before any selection the pane reports -2 as its shown id and has empty labels.
    EXPECT_EQ(preview->ShownId(), -2);
    EXPECT_TRUE(Title().isEmpty());

    view->SelectItem(visa);
    EXPECT_EQ(preview->ShownId(), visa);
    EXPECT_EQ(Title(), "Visa");
    // The time label must match FormatSystemTime applied to the item's LastEdited.
    EXPECT_EQ(preview->TimeLabel()->text(), FormatSystemTime(Mgr().FindItem(visa)->LastEdited));
    // The rich body is rendered with its formatting, not shown as RTF source.
    EXPECT_EQ(Body(), "Plain Bold and https://bank.example/login here\nsecond line");
    QTextCursor bold(preview->Body()->document());
    // charFormat gives the format of the character before the cursor. One past the start of "Bold"
    // therefore reads the format of its first letter.
    bold.setPosition(static_cast<int>(Body().indexOf("Bold")) + 1);
    EXPECT_GE(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(preview->Body()->isReadOnly());

    view->SelectItem(typed);
    EXPECT_EQ(Title(), "typed");
    EXPECT_EQ(Body(), "plain body\nline two");
    EXPECT_FALSE(preview->Details()->isVisible()) << "no type, reminder or file";

    // A typed note: its values are text, never markup.
    NoteItem& note = *Mgr().FindItem(typed);
    note.TemplateId = 4; // "Web site"
    note.Fields[1] = u"<b>jsmith</b>";
    // The item is changed in place and then only Relabel is called. With no new selection, the
    // details label is expected to update from that call alone and show the account type.
    view->Model()->Relabel(typed);
    EXPECT_TRUE(preview->Details()->isVisible());
    const QString details = preview->Details()->text();
    EXPECT_TRUE(details.contains("Web site")) << details.toStdString();
    // The field value must appear HTML-escaped, so the label shows the angle brackets as text
    // instead of applying bold markup.
    EXPECT_TRUE(details.contains("&lt;b&gt;jsmith&lt;/b&gt;")) << details.toStdString();

    view->SelectItem(cards);
    EXPECT_EQ(Title(), "Cards");
    EXPECT_EQ(Body(), "folder body");

    // The database item: the database's title and description, no time.
    view->SelectItem(kRootId);
    // For the database item the pane shows the database's title and description instead of an
    // item's.
    EXPECT_EQ(Title(), "Family accounts");
    EXPECT_EQ(Body(), "Shared logins\nand cards");
    EXPECT_FALSE(preview->TimeLabel()->isVisible());
    EXPECT_FALSE(preview->Details()->isVisible());

    view->Tree()->selectionModel()->clear();
    // Clearing the selection returns the pane to the same empty state it had before anything was
    // selected.
    EXPECT_EQ(preview->ShownId(), -2);
    EXPECT_TRUE(Title().isEmpty());
    EXPECT_TRUE(Body().isEmpty());
}

TEST_F(NotePreviewTest, AHiddenPaneRendersNothingUntilItShows) {
    preview->hide();
    view->SelectItem(visa);
    view->SelectItem(typed);
    EXPECT_TRUE(Title().isEmpty()) << "a hidden pane rendered " << Title().toStdString();
    EXPECT_TRUE(Body().isEmpty());
    // On show, the pane renders what is selected at that moment: the later selection, typed, not
    // the earlier visa.
    preview->show();
    EXPECT_EQ(Title(), "typed");
    EXPECT_EQ(Body(), "plain body\nline two");
}

TEST_F(NotePreviewTest, ShowsTheSheetsEditAndNeverWhatWasDeletedOrReplaced) {
    view->SelectItem(visa);
    // The scripted step renames the note in the sheet and presses the left soft key, which accepts
    // it. The title label must follow as soon as the command returns.
    prompter.dialogs.push_back([](QDialog& dialog) {
        auto& sheet = dynamic_cast<CNotePropSheet&>(dialog);
        sheet.NotesPage()->TitleEdit()->setText("Visa Gold");
        sheet.SoftKeys()->Left()->click();
    });
    view->RunCommand(CommandId::OpenItem);
    EXPECT_EQ(Title(), "Visa Gold");

    // A file dropped on the note: the attachment line follows.
    const QString dropped = test::FreshDir("preview-drop") + "/statement.pdf";
    QFile file(dropped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes are written so the details row can be checked against an exact size.
    file.write("12345");
    file.close();
    // The drop point is the centre of Visa's row in the viewport, so the file is attached to Visa,
    // which is also the item being shown.
    ASSERT_TRUE(view->AttachDroppedFile(view->Tree()->visualRect(view->Model()->IndexOf(visa)).center(), dropped));
    EXPECT_TRUE(preview->Details()->isVisible());
    EXPECT_TRUE(preview->Details()->text().contains("statement.pdf (5 bytes)"))
        << preview->Details()->text().toStdString();

    // The Ok answer confirms the delete question. Afterwards the pane must match whatever the view
    // now selects, never the deleted Visa.
    prompter.answers.push_back(MsgAnswer::Ok);
    view->RunCommand(CommandId::Delete);
    ASSERT_EQ(Mgr().FindItem(visa), nullptr);
    EXPECT_NE(preview->ShownId(), visa);
    EXPECT_NE(Title(), "Visa Gold");
    EXPECT_FALSE(Body().contains("Bold"));
    EXPECT_EQ(preview->ShownId(), view->SelectedId());

    // Another database replaces this one: the pane empties at once, before the tree's rebuild.
    view->SelectItem(typed);
    ASSERT_EQ(Title(), "typed");
    // No RebuildTree and no event-loop wait follow NewDocument. The -2 id and empty labels are
    // expected straight after the call.
    doc.NewDocument();
    EXPECT_EQ(preview->ShownId(), -2);
    EXPECT_TRUE(Title().isEmpty());
    EXPECT_TRUE(Body().isEmpty());
}

TEST_F(NotePreviewTest, ADoubleClickAsksForTheSheetAndALinkOpens) {
    // Counts OpenRequested emissions. No dialog is scripted, so the test sees only the request,
    // not a sheet.
    QSignalSpy open(preview, &CNotePreview::OpenRequested);
    QTest::mouseDClick(preview->Body()->viewport(), Qt::LeftButton);
    EXPECT_EQ(open.count(), 0) << "nothing shown, nothing to open";

    view->SelectItem(visa);
    // A double click on the body and one on the title label each emit one request, giving the
    // expected two.
    QTest::mouseDClick(preview->Body()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(preview->TitleLabel(), Qt::LeftButton);
    EXPECT_EQ(open.count(), 2);

    // Collects the https URLs that the click asks to open.
    test::UrlCatcher catcher({"https"});
    QTextCursor at(preview->Body()->document());
    // The cursor sits at the start of the host name. The click lands two pixels right of that
    // cursor rect's centre, inside the link text.
    at.setPosition(static_cast<int>(Body().indexOf("bank.example")));
    QTest::mouseClick(preview->Body()->viewport(), Qt::LeftButton, {},
                      preview->Body()->cursorRect(at).center() + QPoint(2, 0));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), "https://bank.example/login");
}

TEST(NotePreviewRows, AccountTypeAndCaptionedValuesAsTheDataPageNamesThem) {
    NotesMgr mgr;
    mgr.NewDatabase();
    NoteTemplate& web = mgr.AddTemplate(-1);
    web.Name = u"Web site";
    web.Captions = {u"URL:", u"Login:", u"", u"Password:", u"", u"", u""};
    NoteItem note;
    note.IsFolder = 0;
    note.Fields = {u"https://shop.example", u"", u"under no caption", u"s3cret", u"", u"", u""};

    EXPECT_TRUE(AccountRows(mgr, note).isEmpty()) << "no type, no rows";
    note.TemplateId = web.Id;
    const QString masked = QString::fromUtf16(kMaskedValue);
    // For a known type, the account type comes first, then captioned values in field order. Login
    // has an empty value and field 3 has an empty caption, so neither gives a row. The Password
    // value is replaced by the mask.
    EXPECT_EQ(AccountRows(mgr, note),
              PreviewRows({{"Account Type:", "Web site"}, {"URL:", "https://shop.example"}, {"Password:", masked}}));
    // A type the database does not hold: the values under numbered captions.
    note.TemplateId = web.Id + 100;
    // For an unknown type there is no account-type row, and captions are 1-based field numbers.
    // Only empty values drop, and Field 4 shows its real value because a numbered caption names no
    // secret.
    EXPECT_EQ(AccountRows(mgr, note), PreviewRows({{"Field 1:", "https://shop.example"},
                                                   {"Field 3:", "under no caption"},
                                                   {"Field 4:", "s3cret"}}));
}

TEST(NotePreviewRows, ValuesUnderCaptionsNamingASecretAreMasked) {
    // Secret words count regardless of case and only as whole words. PIN inside Pinboard or
    // Spinner is not a secret, while a lowercase password or the German Passwort is.
    const std::pair<const char*, bool> cases[] = {
        {"Password:", true}, {"PIN:", true}, {"PUK:", true}, {"CVC:", true}, {"Card PIN code", true},
        {"WLAN-Passwort:", true}, {"e-mail password", true}, {"Login:", false}, {"Card number:", false},
        {"Pinboard:", false}, {"Spinner:", false}, {"Operator:", false}, {"", false}};
    for (const auto& [caption, secret] : cases)
        EXPECT_EQ(IsSecretCaption(QString::fromUtf8(caption)), secret) << caption;

    NotesMgr mgr;
    mgr.NewDatabase();
    NoteTemplate& sim = mgr.AddTemplate(-1);
    sim.Name = u"SIM Card";
    sim.Captions = {u"Operator:", u"PIN:", u"PUK:", u"", u"", u"", u""};
    NoteItem note;
    note.TemplateId = sim.Id;
    note.Fields = {u"Northwind", u"1234", u"87654321", u"", u"", u"", u""};
    // Four rows: the account type, Operator, and the two secret captions. The captions left empty
    // give no rows.
    const PreviewRows rows = AccountRows(mgr, note);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].second, "Northwind");
    // Row i holds field i-1 because row 0 is the account type, so rows 2 and 3 are PIN and PUK.
    // Their text must be the mask and must not contain the real digits.
    for (int i : {2, 3}) {
        EXPECT_EQ(rows[i].second, QString::fromUtf16(kMaskedValue)) << rows[i].first.toStdString();
        EXPECT_FALSE(rows[i].second.contains(QString::fromUtf16(note.Fields[static_cast<std::size_t>(i - 1)].c_str())));
    }
}

TEST(NotePreviewRows, ReminderInOneLineAndAttachmentWithItsSize) {
    NoteItem note;
    // The SYSTEMTIME members run year, month, weekday, day, hour, minute, second and milliseconds.
    // The minute 30 is what the weekly check looks for.
    note.ReminderTime = SYSTEMTIME{2027, 3, 0, 5, 9, 30, 0, 0};
    EXPECT_TRUE(ReminderRows(note).isEmpty()) << "a reminder that is off";
    note.ReminderOn = 1;
    note.ReminderKind = ReminderWeekly;
    note.ReminderDays = WeekdayBit(1) | WeekdayBit(5); // Monday, Friday
    // Each call must give exactly one Reminder row. value(0) returns an empty pair instead of
    // reading out of range if the size check fails.
    auto reminder = [&] {
        const PreviewRows rows = ReminderRows(note);
        EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.value(0).first, "Reminder:");
        return rows.value(0).second;
    };
    const QString weekly = reminder();
    EXPECT_TRUE(weekly.startsWith("Weekly, ")) << weekly.toStdString();
    EXPECT_TRUE(weekly.endsWith(", Monday, Friday")) << weekly.toStdString();
    EXPECT_TRUE(weekly.contains("30")) << weekly.toStdString();
    EXPECT_FALSE(weekly.contains("2027")) << "a weekly reminder has no date";
    // Only the kind changes on the same item: daily drops the weekday list, and a one-off reminder
    // adds the year.
    note.ReminderKind = ReminderDaily;
    EXPECT_FALSE(reminder().contains("Monday"));
    note.ReminderKind = ReminderOnce;
    EXPECT_TRUE(reminder().contains("2027")) << reminder().toStdString();

    EXPECT_TRUE(AttachmentRows(note).isEmpty());
    note.AttachName = u"scan.png";
    // The size is printed as the raw byte count, 20480, not a rounded kilobyte figure.
    note.AttachSize = 20480;
    note.AttachData = std::vector<std::uint8_t>(20480);
    EXPECT_EQ(AttachmentRows(note), PreviewRows({{"File:", "scan.png (20480 bytes)"}}));
}

} // namespace
} // namespace hl
