/*
 * Exercises the rich edit control: how it is created, RTF round trips through SetRichText and
 * GetRichText, Qt lists, tables and images built from RTF, bodies from other producers, plain
 * bodies, link finding and opening, the context menu and its formatting commands, the colour popup
 * commands, and how the menu is opened. Editor hosts a control in a shown parent, Read parses what
 * the control gives back, and most tests compare that parse with the document they wrote. Colour
 * commands block while the popup is open, so AnswerPopup queues the key presses before the command
 * runs. Menu tests use Texts and Find to walk menus by their captions.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTapAndHoldGesture>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <memory>
#include <sstream>

#include "EveryFormat.h"
#include "QtTestEnvironment.h"
#include "UrlCatcher.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "widgets/CColourPopup.h"
#include "widgets/RichEdit.h"

namespace {

using hl::CharFormat;
using hl::MakeColour;
using hl::ParaAlign;

// A 400x300 control filling a shown parent; readOnly is passed straight to the factory.
struct Editor {
    QWidget parent;
    hl::CRichEdit* edit;
    explicit Editor(bool readOnly = false) {
        parent.resize(400, 300);
        edit = static_cast<hl::CRichEdit*>(hl::CreateRichEdit(&parent, readOnly));
        edit->setGeometry(0, 0, 400, 300);
        parent.show();
    }
};

// Parses a body returned by the control, passed to the reader as UTF-16.
hl::RtfDocument Read(const QString& body) {
    return hl::ReadRtf(std::u16string_view(body.toStdU16String()));
}

std::string ReadFixture(const char* name) {
    // Read in binary mode, so the bytes reach the reader unchanged.
    std::ifstream in(std::string(HL_TEST_DATA_DIR) + "/rtf/data/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every format the editor offers, and an empty paragraph.
hl::RtfDocument EveryFormat() {
    // Adds a right-aligned paragraph and an empty one, so that alignment and an empty paragraph
    // also have to survive the round trip.
    hl::RtfDocument doc = hl::test::EveryFormat();
    doc.paragraphs.push_back({ParaAlign::Right, {hl::test::Run(u"right")}});
    doc.paragraphs.push_back({ParaAlign::Left, {}});
    return doc;
}

TEST(RichEdit, CreatedWithTheDefaultFormat) {
    Editor e;
    // The control is tagged with its control id as a Qt property.
    EXPECT_EQ(e.edit->property("controlId").toInt(), hl::kRichEditControlId);
    EXPECT_FALSE(e.edit->isReadOnly());
    // The input method (the soft keyboard on touch devices) is offered to the editable control.
    EXPECT_TRUE(e.edit->testAttribute(Qt::WA_InputMethodEnabled));
    // A throwaway second editor built read-only.
    EXPECT_TRUE(Editor(true).edit->isReadOnly());
    // Typed text becomes one run with the default format, stored face included.
    QTest::keyClicks(e.edit, "typed");
    const auto doc = Read(hl::GetRichText(e.edit));
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, u"typed");
    // The face is kept as "Tahoma" whatever font is drawn on screen.
    EXPECT_EQ(doc.paragraphs[0].runs[0].format, hl::DefaultCharFormat());
}

TEST(RichEdit, RoundTripsEveryFormatItOffers) {
    Editor e;
    const hl::RtfDocument doc = EveryFormat();
    // WriteRtfBody, then SetRichText, GetRichText and Read must give back an equal document.
    hl::SetRichText(e.edit, QString::fromStdU16String(hl::WriteRtfBody(doc)));
    const QString back = hl::GetRichText(e.edit);
    EXPECT_TRUE(hl::IsRtfText(back));
    EXPECT_EQ(Read(back), doc);
}

TEST(RichEdit, ListsTablesIndentsAndPicturesSurviveAnEdit) {
    Editor e;
    const hl::RtfDocument doc = hl::test::EveryStructure();
    hl::SetRichText(e.edit, QString::fromStdU16String(hl::WriteRtfBody(doc)));
    QTextDocument* qt = e.edit->document();

    // Qt's own structures, so the editor shows them as such.
    int lists = 0, tables = 0, images = 0;
    for (QTextBlock b = qt->begin(); b.isValid(); b = b.next()) {
        // A list is counted only at its first item (item number 0), so each list counts once
        // however many items it has.
        if (b.textList() && b.textList()->itemNumber(b) == 0)
            ++lists;
        // A table is counted at its cell (0, 0), so each table counts once.
        if (QTextCursor(b).currentTable() && QTextCursor(b).currentTable()->cellAt(b.position()).row() == 0 &&
            QTextCursor(b).currentTable()->cellAt(b.position()).column() == 0)
            ++tables;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                ++images;
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                // The image format names a resource in the document, so the decoded picture is
                // looked up under that name.
                const QImage image = qt->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
                EXPECT_FALSE(image.isNull());
                if (images == 1) {
                    EXPECT_EQ(image.size(), QSize(2, 2));
                    // 300 twips is 300 / 1440 = 0.2083 inches, which at 96 dpi is 20 pixels.
                    EXPECT_DOUBLE_EQ(f.width(), 20.0); // 300 twips at 96 dpi
                }
            }
    }
    EXPECT_EQ(lists, 2); // the numbered list and the nested bullets
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(images, 2);
    // Finds the block holding "second", which must be the second item of a decimal list.
    const QTextBlock second = qt->findBlock(qt->toPlainText().indexOf(QStringLiteral("second")));
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(second.textList()->itemNumber(second), 1);

    // Unchanged, everything comes back; then an edit inside a cell keeps the rest.
    EXPECT_EQ(Read(hl::GetRichText(e.edit)), doc);
    QTextCursor c(qt);
    // Places the cursor just after "b2" inside its table cell.
    c.setPosition(qt->toPlainText().indexOf(QStringLiteral("b2")) + 2);
    c.insertText(QStringLiteral("!"));
    hl::RtfDocument want = doc;
    // The expected document is the original with only that cell's text changed.
    for (hl::Paragraph& p : want.paragraphs)
        if (!p.runs.empty() && p.runs[0].text == u"b2")
            p.runs[0].text = u"b2!";
    EXPECT_EQ(Read(hl::GetRichText(e.edit)), want);
}

// A one-row table of two cells, "a" and "b", whose right edges are 1500 and 3000 twips; it is
// tried alone, followed by a paragraph and preceded by one.
TEST(RichEdit, TablesAtEitherEndOfTheBodyAddNoParagraph) {
    hl::RtfDocument table;
    for (const char16_t* text : {u"a", u"b"}) {
        table.paragraphs.emplace_back();
        table.paragraphs.back().runs = {hl::test::Run(text)};
        table.paragraphs.back().inTable = true;
        // "a" ends a cell, and "b" ends both its cell and the row.
        table.paragraphs.back().cellEnd = text[0] == u'a' ? hl::CellEnd::Cell : hl::CellEnd::Row;
    }
    table.paragraphs.back().cellRights = {1500, 3000};
    hl::Paragraph after;
    after.runs = {hl::test::Run(u"after")};
    hl::RtfDocument first = table;
    first.paragraphs.push_back(after);
    hl::RtfDocument last = table;
    last.paragraphs.insert(last.paragraphs.begin(), after);
    for (const hl::RtfDocument& doc : {table, first, last}) {
        Editor e;
        hl::SetRichText(e.edit, QString::fromStdU16String(hl::WriteRtfBody(doc)));
        // An extra empty paragraph before or after the table would make the documents differ.
        EXPECT_EQ(Read(hl::GetRichText(e.edit)), doc);
    }
}

TEST(RichEdit, KeepsWhatOtherProducersWrote) {
    // Fixtures written by other producers, one of them in a non-Latin code page.
    for (const char* name : {"libreoffice.rtf", "pandoc.rtf", "richedit-1251.rtf"}) {
        SCOPED_TRACE(name);
        const std::string rtf = ReadFixture(name);
        const hl::RtfDocument original = hl::ReadRtf(rtf);
        Editor e;
        // fromLatin1 turns each byte into one character, so the RTF reaches the control byte for
        // byte.
        hl::SetRichText(e.edit, QString::fromLatin1(rtf.data(), static_cast<qsizetype>(rtf.size())));
        const hl::RtfDocument back = Read(hl::GetRichText(e.edit));
        // Plain text is compared first, so a text loss shows up apart from format differences.
        EXPECT_EQ(hl::DocumentToPlain(back), hl::DocumentToPlain(original));
        // Every run keeps its format; runs without a font of their own take the default face.
        ASSERT_EQ(back.paragraphs.size(), original.paragraphs.size());
        for (std::size_t p = 0; p < back.paragraphs.size(); ++p) {
            EXPECT_EQ(back.paragraphs[p].align, original.paragraphs[p].align) << p;
            ASSERT_EQ(back.paragraphs[p].runs.size(), original.paragraphs[p].runs.size()) << p;
            for (std::size_t r = 0; r < back.paragraphs[p].runs.size(); ++r) {
                CharFormat want = original.paragraphs[p].runs[r].format;
                // A run that named no font comes back with the editor's default face.
                if (want.face.empty())
                    want.face = u"Tahoma";
                EXPECT_EQ(back.paragraphs[p].runs[r].format, want) << p << "/" << r;
            }
        }
    }
}

TEST(RichEdit, PlainBodies) {
    Editor e;
    // Text that is not RTF is taken as plain: CRLF becomes one line break, and braces and "\par"
    // stay literal characters.
    hl::SetRichText(e.edit, QStringLiteral("first line\r\nsecond {line} \\par"));
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("first line\nsecond {line} \\par"));
    const QString back = hl::GetRichText(e.edit);
    EXPECT_TRUE(hl::IsRtfText(back));
    // GetRichText wraps the plain body as RTF, and converting back yields the same text.
    EXPECT_EQ(hl::RichToPlain(back), QStringLiteral("first line\nsecond {line} \\par"));
    EXPECT_EQ(Read(back).paragraphs[0].runs[0].format, hl::DefaultCharFormat());

    // An empty body clears the control and leaves a repaint pending.
    hl::SetRichText(e.edit, QString());
    EXPECT_TRUE(e.edit->toPlainText().isEmpty());
    EXPECT_TRUE(e.edit->IsRepaintPending());
}

TEST(RichEdit, RichToPlainAndTheHelper) {
    // RTF is recognised only at the start; text that merely contains "{\rtf1" later stays plain.
    EXPECT_EQ(hl::RichToPlain(QStringLiteral("{\\rtf1 a\\par b}")), QStringLiteral("a\nb"));
    EXPECT_EQ(hl::RichToPlain(QStringLiteral("plain {\\rtf1}")), QStringLiteral("plain {\\rtf1}"));
    QWidget owner;
    QTextEdit* helper = hl::CreatePlainTextHelper(&owner);
    // A second call for the same owner returns the helper already made.
    EXPECT_EQ(hl::CreatePlainTextHelper(&owner), helper);
    EXPECT_TRUE(helper->isReadOnly());
    EXPECT_FALSE(helper->isVisible());
}

TEST(RichEdit, FindsLinksLikeTheRichEditControl) {
    using Links = QList<std::pair<int, int>>;
    const struct {
        const char* text;
        Links links;
    } cases[] = {
        {"see http://example.com/a?b=1.", {{4, 24}}},
        {"HTTPS://X.ORG and ftp://f.example/x", {{0, 13}, {18, 17}}},
        {"mail mailto:me@example.com, file:///tmp/x", {{5, 21}, {28, 13}}},
        {"(www.example.com)", {{1, 15}}},
        {"no links: http:// www. nowww.example.com example.com", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hl::FindLinks(QString::fromUtf8(c.text)), c.links) << c.text;
}

TEST(RichEdit, LinkDetectionDoesNotChangeTheBody) {
    Editor e;
    // The body is plain text with no link formatting in it.
    hl::SetRichText(e.edit, QStringLiteral("visit www.example.com today"));
    const auto doc = Read(hl::GetRichText(e.edit));
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format, hl::DefaultCharFormat());
    // It is shown as a link all the same.
    const QTextBlock block = e.edit->document()->firstBlock();
    bool underlined = false;
    for (const auto& range : block.layout()->formats())
        underlined = underlined || (range.start == 6 && range.length == 15 && range.format.fontUnderline());
    EXPECT_TRUE(underlined);
}

TEST(RichEdit, TapOpensALinkAndElsewhereOnlyMovesTheCaret) {
    // Records opened URLs for these schemes instead of handing them to the desktop.
    hl::test::UrlCatcher catcher({"http", "https", "mailto"});
    Editor e;
    hl::SetRichText(e.edit, QStringLiteral("go to www.example.com/x now\nmailto:a@b.example"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    // Clicks 2 px right of the caret rectangle's centre, so the click lands on the character at
    // that position.
    auto pointAt = [&](int position) {
        QTextCursor c(e.edit->document());
        c.setPosition(position);
        return e.edit->cursorRect(c).center() + QPoint(2, 0);
    };
    QTest::mouseClick(e.edit->viewport(), Qt::LeftButton, {}, pointAt(10));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("http://www.example.com/x")));

    // Position 1 is in "go", outside any link: nothing opens and only the caret moves there.
    QTest::mouseClick(e.edit->viewport(), Qt::LeftButton, {}, pointAt(1));
    EXPECT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(e.edit->textCursor().position(), 1);

    const QTextBlock mail = e.edit->document()->findBlockByNumber(1);
    const auto mailLinks = hl::FindLinks(mail.text());
    ASSERT_EQ(mailLinks.size(), 1);
    // OpenLinkAt takes document positions, so the block start is added to the link's offset within
    // the block.
    EXPECT_TRUE(hl::OpenLinkAt(e.edit, mail.position() + mailLinks[0].first,
                               mail.position() + mailLinks[0].first + mailLinks[0].second));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("mailto:a@b.example")));
}

QStringList Texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QAction* Find(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    // Null when no action has that caption.
    return nullptr;
}

TEST(RichEdit, ReadOnlyMenu) {
    Editor e(true);
    hl::SetRichText(e.edit, QStringLiteral("abc"));
    std::unique_ptr<QMenu> menu(e.edit->CreateContextMenu({}));
    // A read-only control offers only Copy and Select All.
    EXPECT_EQ(Texts(menu.get()), (QStringList{"Copy", "Select All"}));
    Find(menu.get(), "Select All")->trigger();
    EXPECT_EQ(e.edit->textCursor().selectedText(), QStringLiteral("abc"));
    // Cleared first, so the clipboard text can only come from the Copy action.
    QApplication::clipboard()->clear();
    Find(menu.get(), "Copy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
}

TEST(RichEdit, EditableMenuOnAnEmptyControl) {
    Editor e;
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(e.edit->CreateContextMenu({}));
    // On an empty control Cut and Copy are disabled because nothing is selected, and Paste because
    // the clipboard is empty.
    EXPECT_EQ(Texts(menu.get()), (QStringList{"Formating", "-", "Cut", "Copy", "Paste", "-", "Select All"}));
    EXPECT_FALSE(Find(menu.get(), "Cut")->isEnabled());
    EXPECT_FALSE(Find(menu.get(), "Copy")->isEnabled());
    EXPECT_FALSE(Find(menu.get(), "Paste")->isEnabled());
    const QMenu* formatting = Find(menu.get(), "Formating")->menu();
    ASSERT_NE(formatting, nullptr);
    EXPECT_EQ(Texts(formatting), (QStringList{"Font Size", "-", "Bold", "Italic", "Underline", "-",
                                              "Text Colour", "Background Colour"}));
    // The colour actions carry their command ids as action data.
    EXPECT_EQ(Find(formatting, "Text Colour")->data().toInt(), hl::kCmdTextColour);
    EXPECT_EQ(Find(formatting, "Background Colour")->data().toInt(), hl::kCmdBackgroundColour);
    const QMenu* sizes = Find(formatting, "Font Size")->menu();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(Texts(sizes), (QStringList{"8", "10", "12"}));
    // Only the current size, 10, is checked.
    EXPECT_TRUE(Find(sizes, "10")->isChecked());
    EXPECT_FALSE(Find(sizes, "8")->isChecked());
    EXPECT_FALSE(Find(formatting, "Bold")->isChecked());

    // Each menu reads the clipboard when it is built, so a new menu is needed to see Paste
    // enabled.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    std::unique_ptr<QMenu> again(e.edit->CreateContextMenu({}));
    EXPECT_TRUE(Find(again.get(), "Paste")->isEnabled());
}

TEST(RichEdit, MenuCommandsFormatTheSelection) {
    Editor e;
    hl::SetRichText(e.edit, QStringLiteral("one two"));
    QTextCursor c = e.edit->textCursor();
    // Selects "two", positions 4 to 7.
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    e.edit->setTextCursor(c);
    // Walks submenus by caption; it returns the action's checked state before triggering, and
    // builds a fresh menu each time so that state reflects the current selection.
    auto run = [&](const QString& path) {
        std::unique_ptr<QMenu> menu(e.edit->CreateContextMenu({}));
        QMenu* m = menu.get();
        const QStringList parts = path.split('/');
        for (int i = 0; i + 1 < parts.size(); ++i)
            m = Find(m, parts[i])->menu();
        QAction* a = Find(m, parts.last());
        const bool checked = a->isChecked();
        a->trigger();
        return checked;
    };
    EXPECT_TRUE(Find(std::unique_ptr<QMenu>(e.edit->CreateContextMenu({})).get(), "Cut")->isEnabled());
    EXPECT_FALSE(run("Formating/Bold"));
    EXPECT_FALSE(run("Formating/Italic"));
    EXPECT_FALSE(run("Formating/Underline"));
    EXPECT_FALSE(run("Formating/Font Size/12"));
    // The last run of the first paragraph, which holds "two" once it is formatted apart from "one
    // ".
    auto two = [&] { return *Read(hl::GetRichText(e.edit)).paragraphs[0].runs.rbegin(); };
    CharFormat want = hl::DefaultCharFormat();
    want.bold = want.italic = want.underline = true;
    want.halfPoints = 24;
    EXPECT_EQ(two().text, u"two");
    EXPECT_EQ(two().format, want);
    // Now the menu shows them set, and choosing one again removes it.
    EXPECT_TRUE(run("Formating/Font Size/12"));
    EXPECT_TRUE(run("Formating/Bold"));
    want.bold = false;
    EXPECT_EQ(two().format, want);
    // Size 8 is stored as 16 half points.
    EXPECT_FALSE(run("Formating/Font Size/8"));
    want.halfPoints = 16;
    EXPECT_EQ(two().format, want);
    // The first run, "one ", was never selected and keeps the default format.
    EXPECT_EQ(Read(hl::GetRichText(e.edit)).paragraphs[0].runs[0].format, hl::DefaultCharFormat());
}

// Answers the colour popup the command opens with `keys`.
void AnswerPopup(const std::vector<Qt::Key>& keys) {
    // The timer fires only once the command's popup loop is running; a failed assertion here
    // leaves only this lambda.
    QTimer::singleShot(0, [keys] {
        auto* popup = qobject_cast<hl::CColourPopup*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (Qt::Key k : keys)
            QTest::keyClick(popup, k);
    });
}

TEST(RichEdit, ColourCommands) {
    Editor e;
    hl::SetRichText(e.edit, QStringLiteral("one two"));
    e.edit->selectAll();
    const QPoint at = e.edit->mapToGlobal(QPoint(10, 10));
    // Up from nothing is Automatic; Down from it is cell 0; Right twice makes cell 2.
    AnswerPopup({Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    // Blocks until the queued keys close the popup.
    hl::RunColourCommand(e.edit, hl::kCmdTextColour, at);
    EXPECT_EQ(hl::SelectionTextColour(e.edit), MakeColour(0, 64, 64));
    AnswerPopup({Qt::Key_Up, Qt::Key_Down, Qt::Key_Return});
    hl::RunColourCommand(e.edit, hl::kCmdBackgroundColour, at);
    EXPECT_EQ(Read(hl::GetRichText(e.edit)).paragraphs[0].runs[0].format.background, MakeColour(0, 0, 0));
    EXPECT_EQ(Read(hl::GetRichText(e.edit)).paragraphs[0].runs[0].format.colour, MakeColour(0, 64, 64));

    // Escape changes nothing; Automatic goes back to the default colour.
    AnswerPopup({Qt::Key_Down, Qt::Key_Escape});
    hl::RunColourCommand(e.edit, hl::kCmdTextColour, at);
    EXPECT_EQ(hl::SelectionTextColour(e.edit), MakeColour(0, 64, 64));
    // Up then Return chooses Automatic for text, and the same for background; together they
    // restore the default format.
    AnswerPopup({Qt::Key_Up, Qt::Key_Return});
    hl::RunColourCommand(e.edit, hl::kCmdTextColour, at);
    AnswerPopup({Qt::Key_Up, Qt::Key_Return});
    hl::RunColourCommand(e.edit, hl::kCmdBackgroundColour, at);
    EXPECT_EQ(Read(hl::GetRichText(e.edit)).paragraphs[0].runs[0].format, hl::DefaultCharFormat());
}

TEST(RichEdit, RightClickShowsTheMenu) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    QStringList seen;
    // Fires inside the menu's own event loop, records its captions and closes it, so sending the
    // event can return.
    QTimer::singleShot(0, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = Texts(menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), e.edit->mapToGlobal(QPoint(5, 5)));
    // The event goes to the viewport, where the control handles its context menus.
    QApplication::sendEvent(e.edit->viewport(), &event);
    EXPECT_EQ(seen.value(0), QStringLiteral("Formating"));
}

TEST(RichEdit, TapAndHoldShowsTheMenu) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    // The global timeout is saved and shortened, so holding the press opens the menu quickly; it
    // is restored at the end.
    const int defaultTimeout = QTapAndHoldGesture::timeout();
    QTapAndHoldGesture::setTimeout(100);
    QStringList seen;
    // Polls every 20 ms for the popup, because when the gesture fires is not known beforehand.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = Texts(menu);
            menu->close();
        }
    });
    poll.start(20);
    QTest::mousePress(e.edit->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Waits up to 3 s with the button held, so the hold is seen before the release.
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 3000));
    QTest::mouseRelease(e.edit->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(seen.value(0), QStringLiteral("Formating"));
    // Index 1 is the separator after "Formating", so "Cut" at index 2 shows this is the editable
    // menu.
    EXPECT_EQ(seen.value(2), QStringLiteral("Cut"));
    QTapAndHoldGesture::setTimeout(defaultTimeout);
}

TEST(RichEdit, LooksRight) {
    Editor e;
    hl::SetRichText(e.edit, QString::fromStdU16String(hl::WriteRtfBody(EveryFormat())));
    // Adds a paragraph holding a link so it is also drawn in the screenshot.
    e.edit->append(QStringLiteral("and a link: https://example.com/page"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    const QImage image = e.parent.grab().toImage();
    if (!hl::test::ScreenshotDir().isEmpty())
        image.save(hl::test::ScreenshotDir() + "/rich-edit.png");
    // The red run is drawn in red somewhere on the second line.
    bool red = false;
    // Scans the whole grab for any strongly red pixel and stops at the first one.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);
}

} // namespace
