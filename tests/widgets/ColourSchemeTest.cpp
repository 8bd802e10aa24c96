/*
 * Checks that text, link and control colours stay readable under a dark desktop scheme and are
 * drawn as picked under a light one. It first tests the colour helpers (luminance, contrast ratio,
 * scheme kind, shown text colour, link colour) on their own. It then grabs what a rich edit, a
 * colour popup and a soft key bar actually paint, and looks for expected colours with `Shows`.
 * DarkPalette and LightPalette supply the two schemes, and SchemeEditor hosts an editor under a
 * given palette. The editor tests also read the body back as RTF to confirm that the scheme
 * changes only what is drawn, never what is stored.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>
#include <optional>

#include "QtTestEnvironment.h"
#include "rtf/RtfReader.h"
#include "widgets/CColourPopup.h"
#include "widgets/RichEdit.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/ThemeColours.h"

namespace {

using hl::MakeColour;

// A dark scheme as a desktop theme gives it: light text on dark grey, and the stock link blue,
// which is too dark to read there.
QPalette DarkPalette() {
    // Every role the tests compare against is set here explicitly, so expectations below can read
    // exact values back from the palette.
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor text(230, 230, 230);
    // Window and Button share one grey; the popup and soft key tests check that fill pixel against
    // these roles.
    for (auto role : {QPalette::Window, QPalette::Button})
        p.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(75, 75, 75));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(35, 35, 35));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Pure blue, equal to Qt::blue, so the link tests can check that a light scheme keeps it and a
    // dark one changes it.
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    return p;
}

QPalette LightPalette() {
    // Starts from the dark scheme and overrides only the backgrounds, text and bevel roles;
    // BrightText, AlternateBase, Mid, Highlight, HighlightedText and Link keep their dark values.
    QPalette p = DarkPalette();
    for (auto role : {QPalette::Window, QPalette::Button})
        p.setColor(role, QColor(239, 239, 239));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(role, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(247, 247, 247));
    p.setColor(QPalette::Dark, QColor(160, 160, 160));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    return p;
}

// Endpoints of the scale: black has luminance 0 and white 1, so their ratio is (1 + 0.05) / (0 +
// 0.05) = 21 in either argument order.
TEST(ThemeColours, ContrastAndTheKindOfScheme) {
    EXPECT_DOUBLE_EQ(hl::Luminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(hl::Luminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(hl::ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(hl::ContrastRatio(Qt::white, Qt::black), 21.0);
    // A mid grey just over the 4.5 threshold, which checks the formula away from its endpoints.
    EXPECT_NEAR(hl::ContrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
    EXPECT_TRUE(hl::IsDarkPalette(DarkPalette()));
    EXPECT_FALSE(hl::IsDarkPalette(LightPalette()));
}

// Table-driven: each case picks a palette, an optional explicit colour and an optional run
// background, and a predicate judges the colour that would be drawn.
TEST(ThemeColours, HowTextIsShownUnderEachScheme) {
    const QColor darkRed(128, 0, 0);
    const QColor yellow(255, 255, 0);
    const QColor navy(0, 0, 139);
    struct Case {
        const char* what;
        QPalette palette;
        // An empty colour selects the AutomaticTextColour path in the loop below instead of
        // ShownTextColour.
        std::optional<QColor> colour; // none: automatic
        std::optional<QColor> background;
        // A predicate rather than one exact colour, because a lifted colour only has to meet
        // properties such as hue kept and contrast reached.
        std::function<bool(const QColor&)> expected;
    };
    const QPalette dark = DarkPalette();
    const QPalette light = LightPalette();
    // Automatic text follows the page unless the run has its own background, where it picks black
    // or white to suit that background; explicit colours are kept unless they would be unreadable
    // on a dark page.
    const Case cases[] = {
        {"automatic on a dark page", dark, {}, {}, [&](const QColor& c) { return c == dark.color(QPalette::Text); }},
        {"automatic on a light page", light, {}, {}, [](const QColor& c) { return c == QColor(Qt::black); }},
        {"automatic over yellow, dark", dark, {}, yellow, [](const QColor& c) { return c == QColor(Qt::black); }},
        {"automatic over yellow, light", light, {}, yellow, [](const QColor& c) { return c == QColor(Qt::black); }},
        {"automatic over navy, light", light, {}, navy, [](const QColor& c) { return c == QColor(Qt::white); }},
        {"explicit on a light page", light, darkRed, {}, [&](const QColor& c) { return c == darkRed; }},
        {"readable explicit on a dark page", dark, yellow, {}, [&](const QColor& c) { return c == yellow; }},
        {"explicit over its own background", dark, darkRed, QColor(Qt::black),
         [&](const QColor& c) { return c == darkRed; }},
        {"dark explicit on a dark page", dark, darkRed, {},
         [&](const QColor& c) {
             // Lighter, still red, and readable.
             return c.red() > 128 && c.green() == c.blue() && c.green() < c.red() &&
                    hl::ContrastRatio(c, dark.color(QPalette::Base)) >= hl::kReadableContrast;
         }},
        {"black on a dark page", dark, QColor(Qt::black), {},
         [&](const QColor& c) {
             // Black has no hue to keep, so it must become a neutral grey (equal channels) that
             // still reaches readable contrast against the dark Base.
             return c.red() == c.green() && c.green() == c.blue() &&
                    hl::ContrastRatio(c, dark.color(QPalette::Base)) >= hl::kReadableContrast;
         }},
    };
    for (const Case& c : cases) {
        // Dispatches on whether the case has an explicit colour; the background optional is passed
        // through unchanged either way.
        const QColor shown = c.colour ? hl::ShownTextColour(*c.colour, c.palette, c.background)
                                      : hl::AutomaticTextColour(c.palette, c.background);
        // The failure message names the case and the hex colour actually produced.
        EXPECT_TRUE(c.expected(shown)) << c.what << ": " << shown.name().toStdString();
    }
    // The stock link blue is lightened on a dark page and kept on a light one.
    const QColor link = hl::LinkColour(dark);
    EXPECT_GE(hl::ContrastRatio(link, dark.color(QPalette::Base)), hl::kReadableContrast);
    // Lightening must keep the hue of blue within 0.01, so the link is still recognisably blue.
    EXPECT_NEAR(link.hslHueF(), QColor(Qt::blue).hslHueF(), 0.01);
    // On a light page the stock blue is returned unchanged.
    EXPECT_EQ(hl::LinkColour(light), QColor(Qt::blue));
}

// Whether some pixel of `area` has this colour (fully covered glyph pixels have it exactly, give or
// take rounding).
bool Shows(const QImage& image, const QRect& area, const QColor& colour) {
    // The area is in logical pixels and the image in device pixels; at ratio 2 a rect at (10, 5)
    // of size 20x10 becomes (20, 10) of size 40x20.
    const qreal dpr = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * dpr, area.size() * dpr);
    // Both loops also stop at the image edge, so an area reaching past the grab is clipped instead
    // of reading outside it.
    for (int y = pixels.top(); y <= pixels.bottom() && y < image.height(); ++y)
        for (int x = pixels.left(); x <= pixels.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A tolerance of 6 per channel absorbs rounding in fully covered glyph pixels;
            // anti-aliased edges, which blend with the background, will not match.
            if (std::abs(c.red() - colour.red()) <= 6 && std::abs(c.green() - colour.green()) <= 6 &&
                std::abs(c.blue() - colour.blue()) <= 6)
                return true;
        }
    // False when no pixel in the clipped area is within tolerance, including when the area is
    // empty.
    return false;
}

// Hosts an editor under a given palette; the palette is set on the parent so the editor inherits
// it, as it would from a desktop scheme.
struct SchemeEditor {
    QWidget parent;
    hl::CRichEdit* edit;
    explicit SchemeEditor(const QPalette& palette) {
        parent.setPalette(palette);
        parent.resize(500, 400);
        // The second argument is the read-only flag (the rich edit tests pass true for a read-only
        // control), so this editor is editable.
        edit = static_cast<hl::CRichEdit*>(hl::CreateRichEdit(&parent, false));
        edit->setGeometry(0, 0, 500, 400);
        parent.show();
    }
    // Where paragraph i is drawn, in viewport coordinates (nothing is scrolled).
    QRect Line(int i) const {
        // Block bounding rects are in document coordinates, which equal viewport coordinates only
        // while nothing is scrolled; toAlignedRect rounds outward so no edge pixel is lost.
        const QTextBlock block = edit->document()->findBlockByNumber(i);
        return edit->document()->documentLayout()->blockBoundingRect(block).toAlignedRect();
    }
    // Grabs only the viewport, so its pixel coordinates line up with those returned by Line.
    QImage Grab() const { return edit->viewport()->grab().toImage(); }
};

// Automatic text, dark red, automatic text over yellow, a detected link; large, so glyphs have solid pixels.
const QString kBody = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl ;\\red128\\green0\\blue0;\\red255\\green255\\blue0;}"
    "\\f0\\fs48 Automatic text\\par \\cf1 Dark red text\\cf0\\par \\highlight2 Marked text\\highlight0\\par "
    "http://www.example.com/\\par}");

// Paragraphs 0 to 3 of kBody are automatic text, dark red, automatic text on yellow and a detected
// link.
TEST(ColourScheme, BodiesAreReadableOnADarkPageAndStoredUnchanged) {
    const QPalette dark = DarkPalette();
    SchemeEditor e(dark);
    hl::SetRichText(e.edit, kBody);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    const QImage image = e.Grab();
    // Screenshots are written only when a directory is configured, for looking at by eye.
    if (!hl::test::ScreenshotDir().isEmpty())
        image.save(hl::test::ScreenshotDir() + "/rich-edit-dark.png");
    const QColor text = dark.color(QPalette::Text);
    // Automatic text is drawn in the palette's text colour, never in black.
    EXPECT_TRUE(Shows(image, e.Line(0), text));
    // Black here would mean automatic text was drawn with the stored default instead of the
    // scheme's colour.
    EXPECT_FALSE(Shows(image, e.Line(0), Qt::black));
    // The dark red is lifted to a readable red, not drawn as stored.
    EXPECT_TRUE(Shows(image, e.Line(1), hl::ShownTextColour(QColor(128, 0, 0), dark, std::nullopt)));
    EXPECT_FALSE(Shows(image, e.Line(1), QColor(128, 0, 0)));
    // Automatic text over a light background of its own turns dark, so it reads there.
    EXPECT_TRUE(Shows(image, e.Line(2), Qt::black));
    EXPECT_FALSE(Shows(image, e.Line(2), text));
    // The detected link is drawn in the link colour adapted to the dark scheme.
    EXPECT_TRUE(Shows(image, e.Line(3), hl::LinkColour(dark)));

    // What is stored does not depend on the scheme: automatic stays automatic, the red stays as it was.
    EXPECT_FALSE(e.edit->document()->isModified());
    // Round-trips the current body through the RTF reader to inspect the stored formats.
    const auto doc = hl::ReadRtf(std::u16string_view(hl::GetRichText(e.edit).toStdU16String()));
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.colour, hl::kAutoColour);
    EXPECT_EQ(doc.paragraphs[1].runs[0].format.colour, MakeColour(128, 0, 0));
    EXPECT_EQ(doc.paragraphs[2].runs[0].format.colour, hl::kAutoColour);
    EXPECT_EQ(doc.paragraphs[2].runs[0].format.background, MakeColour(255, 255, 0));
    // Link detection is display-only: the link run is stored with the automatic colour.
    EXPECT_EQ(doc.paragraphs[3].runs[0].format.colour, hl::kAutoColour);
    // And a stored colour is still what the colour popup starts from.
    e.edit->setTextCursor(QTextCursor(e.edit->document()->findBlockByNumber(1)));
    EXPECT_EQ(hl::SelectionTextColour(e.edit), MakeColour(128, 0, 0));
}

// Unlike the test above, the editor is first shown under a light scheme and the scheme is switched
// afterwards.
TEST(ColourScheme, TheEditorFollowsASchemeChangedWhileItIsOpen) {
    SchemeEditor e(LightPalette());
    hl::SetRichText(e.edit, kBody);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.parent));
    // On a light page the colours are drawn as they were picked.
    EXPECT_TRUE(Shows(e.Grab(), e.Line(0), Qt::black));
    EXPECT_TRUE(Shows(e.Grab(), e.Line(1), QColor(128, 0, 0)));
    EXPECT_TRUE(Shows(e.Grab(), e.Line(3), Qt::blue));

    const QPalette dark = DarkPalette();
    // The new palette reaches the editor through its parent, and the next grab must already
    // reflect it.
    e.parent.setPalette(dark);
    const QImage image = e.Grab();
    EXPECT_TRUE(Shows(image, e.Line(0), dark.color(QPalette::Text)));
    EXPECT_FALSE(Shows(image, e.Line(0), Qt::black));
    EXPECT_FALSE(Shows(image, e.Line(1), QColor(128, 0, 0)));
    EXPECT_TRUE(Shows(image, e.Line(3), hl::LinkColour(dark)));

    // Text typed later takes the automatic colour too.
    QTextCursor end(e.edit->document());
    end.movePosition(QTextCursor::End);
    e.edit->setTextCursor(end);
    // Return adds a fifth paragraph (index 4) after the four of kBody, and the typed text goes
    // there.
    QTest::keyClick(e.edit, Qt::Key_Return);
    QTest::keyClicks(e.edit, "MMMM");
    // New text carries the automatic colour, not any colour held over from a previous run.
    EXPECT_EQ(hl::SelectionTextColour(e.edit), hl::kAutoColour);
    EXPECT_TRUE(Shows(e.Grab(), e.Line(4), dark.color(QPalette::Text)));
}

// The popup takes its colours from its owner, even when the owner's palette changes after the
// popup is built.
TEST(ColourScheme, ColourPopupPaintsWithItsOwnersColours) {
    const QPalette dark = DarkPalette();
    QWidget owner;
    owner.setPalette(LightPalette());
    owner.show();
    // Opens at the owner's top-left with red as the starting colour and the owner as parent.
    hl::CColourPopup popup(owner.mapToGlobal(QPoint(0, 0)), MakeColour(255, 0, 0), &owner);
    // A scheme changed while the popup is open reaches it.
    owner.setPalette(dark);
    // The palette change on the owner must reach the popup's own palette.
    EXPECT_EQ(popup.palette().color(QPalette::Button), dark.color(QPalette::Button));
    // Pressing cell 13 marks it as the chosen cell before the grab.
    QTest::mousePress(&popup, Qt::LeftButton, {}, popup.CellRect(13).center());
    const QImage image = popup.grab().toImage();
    if (!hl::test::ScreenshotDir().isEmpty())
        image.save(hl::test::ScreenshotDir() + "/colour-popup-dark.png");
    const qreal dpr = image.devicePixelRatio();
    // Maps a logical point to the device pixel that holds it, as `Shows` does for rects.
    auto pixel = [&](QPoint p) { return image.pixelColor((QPointF(p) * dpr).toPoint()); };
    const QRect automatic = popup.AutomaticRect();
    // The boxes, their caption and the marks of the chosen (red) and current (blue) cells.
    EXPECT_EQ(pixel(automatic.topLeft() + QPoint(1, automatic.height() / 2)), dark.color(QPalette::Button));
    EXPECT_TRUE(Shows(image, automatic, dark.color(QPalette::ButtonText)));
    EXPECT_TRUE(Shows(image, popup.CancelRect(), dark.color(QPalette::ButtonText)));
    EXPECT_FALSE(Shows(image, automatic, Qt::black));
    // Cell 16's corner is drawn in Dark and the pressed cell 13's in Light; an unmarked cell 0 has
    // a Button-coloured edge around its black swatch.
    EXPECT_EQ(pixel(popup.CellRect(16).topLeft()), dark.color(QPalette::Dark));
    EXPECT_EQ(pixel(popup.CellRect(13).topLeft()), dark.color(QPalette::Light));
    EXPECT_EQ(pixel(popup.CellRect(0).topLeft()), dark.color(QPalette::Button));
    EXPECT_EQ(pixel(popup.CellRect(0).center()), QColor(Qt::black));
    // The popup's own outer corner is drawn in Midlight.
    EXPECT_EQ(pixel(QPoint(0, 0)), dark.color(QPalette::Midlight));
}

// The bar and its two keys must paint with the window's palette roles, not with fixed colours.
TEST(ColourScheme, SoftKeysPaintWithThePalette) {
    const QPalette dark = DarkPalette();
    QWidget window;
    window.setPalette(dark);
    // Parented to the window, which owns and deletes it.
    auto* bar = new hl::SoftKeyBar(&window);
    bar->SetLeft(QStringLiteral("MMMM"));
    bar->SetRight(QStringLiteral("MMMM"));
    // The bar's height follows its size hint, and the window is sized to match so the bar fills
    // it.
    bar->resize(300, bar->sizeHint().height());
    window.resize(300, bar->height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = bar->grab().toImage();
    if (!hl::test::ScreenshotDir().isEmpty())
        image.save(hl::test::ScreenshotDir() + "/soft-keys-dark.png");
    // The bar's corner, outside both keys, shows the Window colour.
    EXPECT_EQ(image.pixelColor(0, 0), dark.color(QPalette::Window));
    // Key geometry is in the bar's coordinates, the same space as the bar's grab.
    for (QPushButton* key : {bar->Left(), bar->Right()}) {
        EXPECT_TRUE(Shows(image, key->geometry(), dark.color(QPalette::ButtonText)));
        EXPECT_FALSE(Shows(image, key->geometry(), Qt::black));
    }
}

} // namespace
