/*
 * Tests the colour popup: its colour table, which cell starts chosen for an initial colour, the
 * layout of an Automatic box above a grid of cells with a Cancel box below, picking by tap and
 * lift or by keys, keeping the window on the screen, the modal loop, and painting. Each test opens
 * a fresh parentless popup through Open at a screen point with an initial colour. It then drives
 * the popup with QTest mouse and key events and reads its current and chosen indices, result and
 * result colour.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

#include "QtTestEnvironment.h"
#include "widgets/CColourPopup.h"

namespace {

using hl::CColourPopup;
using hl::MakeColour;

constexpr hl::ColourRef kAuto = hl::kAutoColour;

// Each popup is owned by a unique_ptr, so it is deleted at the end of its test or loop pass. The
// default position is (100, 100).
std::unique_ptr<CColourPopup> Open(hl::ColourRef initial, QPoint at = {100, 100}) {
    return std::make_unique<CColourPopup>(at, initial, nullptr);
}

QPoint CentreOf(const QRect& r) {
    return r.center();
}

// Spot-checks table entries by index against both name and colour. For example, entry 16 is Red
// (255, 0, 0), which the next test relies on.
TEST(CColourPopup, ColourTableInOrder) {
    const struct {
        int index;
        const char* name;
        hl::ColourRef colour;
    } spots[] = {
        {0, "Black", MakeColour(0, 0, 0)},
        {1, "Brown", MakeColour(165, 42, 0)},
        {9, "Orange", MakeColour(255, 104, 32)},
        {16, "Red", MakeColour(255, 0, 0)},
        {20, "Aqua", MakeColour(127, 255, 212)},
        {30, "Plum", MakeColour(72, 0, 72)},
        {35, "Pale green ", MakeColour(152, 251, 152)},
        {37, "Pale blue", MakeColour(104, 131, 139)},
        {39, "White", MakeColour(255, 255, 255)},
    };
    for (const auto& s : spots) {
        EXPECT_STREQ(CColourPopup::kColours[s.index].name, s.name);
        EXPECT_EQ(CColourPopup::kColours[s.index].colour, s.colour) << s.index;
    }
}

// An initial colour equal to entry 16 chooses cell 16. A colour not in the table, such as (1, 2,
// 3), chooses the Cancel box, and the automatic colour chooses the Automatic box. Nothing is
// current until the user taps or presses a key.
TEST(CColourPopup, ChosenCellMatchesTheInitialColour) {
    EXPECT_EQ(Open(kAuto)->ChosenIndex(), CColourPopup::kAutomaticBox);
    EXPECT_EQ(Open(MakeColour(255, 0, 0))->ChosenIndex(), 16);
    EXPECT_EQ(Open(MakeColour(1, 2, 3))->ChosenIndex(), CColourPopup::kCancelBox);
    EXPECT_EQ(Open(kAuto)->CurrentIndex(), CColourPopup::kNone);
}

TEST(CColourPopup, Layout) {
    auto popup = Open(kAuto);
    const int m = popup->Margin();
    EXPECT_EQ(popup->BoxSize(), 18);
    // Eight columns and five rows of cells between the two boxes, all inside the window.
    EXPECT_EQ(popup->CellRect(0).topLeft(), QPoint(m, m + popup->AutomaticRect().height() + m));
    // With 18-pixel cells, eight columns span 144 px and five rows span 90 px. QRect's bottomRight
    // is inclusive, so cell 39 ends at cell 0's top-left plus (143, 89).
    EXPECT_EQ(popup->CellRect(39).bottomRight(),
              popup->CellRect(0).topLeft() + QPoint(8 * 18 - 1, 5 * 18 - 1));
    EXPECT_LT(popup->AutomaticRect().bottom(), popup->CellRect(0).top());
    EXPECT_GT(popup->CancelRect().top(), popup->CellRect(39).bottom());
    EXPECT_TRUE(popup->rect().contains(popup->CancelRect()));
    EXPECT_GE(popup->width(), 2 * m + 8 * 18);
}

TEST(CColourPopup, TapAndLift) {
    const struct {
        const char* what;
        hl::ColourRef initial;
        int target; // cell or box to tap
        bool liftOutside;
        int result;
        hl::ColourRef colour;
    } cases[] = {
        {"colour", kAuto, 13, false, CColourPopup::kPicked, MakeColour(0, 0, 255)},
        {"liftOutside", MakeColour(255, 0, 0), 13, true, CColourPopup::kCancelled, MakeColour(255, 0, 0)},
        {"cancelBox", MakeColour(255, 0, 0), CColourPopup::kCancelBox, false, CColourPopup::kCancelled,
         MakeColour(255, 0, 0)},
        {"automaticBox", MakeColour(255, 0, 0), CColourPopup::kAutomaticBox, false, CColourPopup::kPicked,
         kAuto},
    };
    // A press makes the target current and leaves the popup running. Lifting over the same cell
    // picks it, while lifting 30 px right of the window cancels and keeps the initial colour. The
    // Cancel box cancels, and the Automatic box picks the automatic colour. Cell 13 is blue (0, 0,
    // 255).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto popup = Open(c.initial);
        const QRect target = c.target == CColourPopup::kCancelBox      ? popup->CancelRect()
                             : c.target == CColourPopup::kAutomaticBox ? popup->AutomaticRect()
                                                                       : popup->CellRect(c.target);
        QTest::mousePress(popup.get(), Qt::LeftButton, {}, CentreOf(target));
        EXPECT_EQ(popup->CurrentIndex(), c.target);
        EXPECT_TRUE(popup->IsRunning());
        const QPoint lift = c.liftOutside ? QPoint(popup->width() + 30, 5) : CentreOf(target);
        QTest::mouseRelease(popup.get(), Qt::LeftButton, {}, lift);
        EXPECT_EQ(popup->Result(), c.result);
        EXPECT_EQ(popup->ResultColour(), c.colour);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST(CColourPopup, TapBesideTheCellsChangesNothing) {
    auto popup = Open(kAuto);
    QTest::mousePress(popup.get(), Qt::LeftButton, {}, CentreOf(popup->CellRect(5)));
    // This point on the window's last column, level with cell 5, lies beside the grid, so cell 5
    // stays current.
    QTest::mousePress(popup.get(), Qt::LeftButton, {},
                      QPoint(popup->width() - 1, popup->CellRect(5).center().y()));
    EXPECT_EQ(popup->CurrentIndex(), 5);
}

// Right and Down step forward and Left and Up step backward through Automatic, the cells and
// Cancel, wrapping at both ends. Down and Up move by one row of eight (3 to 11), and leave the
// grid for a box at the first or last row. With nothing current, Down and Right land on Cancel,
// and Up and Left land on Automatic.
TEST(CColourPopup, Keys) {
    const int A = CColourPopup::kAutomaticBox, C = CColourPopup::kCancelBox, N = CColourPopup::kNone;
    const struct {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {A, Qt::Key_Down, 0},  {C, Qt::Key_Down, A},  {3, Qt::Key_Down, 11}, {35, Qt::Key_Down, C},
        {A, Qt::Key_Up, C},    {C, Qt::Key_Up, 39},   {3, Qt::Key_Up, A},    {11, Qt::Key_Up, 3},
        {A, Qt::Key_Right, 0}, {C, Qt::Key_Right, A}, {7, Qt::Key_Right, 8}, {39, Qt::Key_Right, C},
        {A, Qt::Key_Left, C},  {C, Qt::Key_Left, 39}, {8, Qt::Key_Left, 7},  {0, Qt::Key_Left, A},
        {N, Qt::Key_Down, C},  {N, Qt::Key_Right, C}, {N, Qt::Key_Up, A},    {N, Qt::Key_Left, A},
    };
    for (const auto& m : moves) {
        auto popup = Open(kAuto);
        // Walk to the start cell with taps, then press the key.
        if (m.from != N) {
            const QRect r = m.from == A   ? popup->AutomaticRect()
                            : m.from == C ? popup->CancelRect()
                                          : popup->CellRect(m.from);
            QTest::mousePress(popup.get(), Qt::LeftButton, {}, r.center());
        }
        QTest::keyClick(popup.get(), m.key);
        EXPECT_EQ(popup->CurrentIndex(), m.to) << "from " << m.from << " key " << m.key;
        // Moving with keys never ends the popup; only Return, Space, Escape or a lift do.
        EXPECT_TRUE(popup->IsRunning());
    }

    auto picked = Open(kAuto);
    QTest::keyClick(picked.get(), Qt::Key_Right); // Cancel box
    QTest::keyClick(picked.get(), Qt::Key_Left);  // colour 39
    QTest::keyClick(picked.get(), Qt::Key_Return);
    EXPECT_EQ(picked->Result(), CColourPopup::kPicked);
    EXPECT_EQ(picked->ResultColour(), MakeColour(255, 255, 255));

    // Escape cancels even after a move, and the result colour stays the initial blue.
    auto escaped = Open(MakeColour(0, 0, 255));
    QTest::keyClick(escaped.get(), Qt::Key_Down);
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped->Result(), CColourPopup::kCancelled);
    EXPECT_EQ(escaped->ResultColour(), MakeColour(0, 0, 255));

    auto spaceOnAutomatic = Open(MakeColour(0, 0, 255));
    QTest::keyClick(spaceOnAutomatic.get(), Qt::Key_Up);
    QTest::keyClick(spaceOnAutomatic.get(), Qt::Key_Space);
    EXPECT_EQ(spaceOnAutomatic->Result(), CColourPopup::kPicked);
    EXPECT_EQ(spaceOnAutomatic->ResultColour(), kAuto);
}

// Near the bottom-right corner the window is pulled in until it ends 20 px inside the right and
// bottom edges; the +1 compensates for QRect's inclusive right and bottom. A point left of the
// screen is clamped to its left edge. A point well inside becomes the top-left unchanged.
TEST(CColourPopup, StaysOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto corner = Open(kAuto, screen.bottomRight() - QPoint(5, 5));
    EXPECT_EQ(corner->geometry().right() + 1, screen.right() + 1 - 20);
    EXPECT_EQ(corner->geometry().bottom() + 1, screen.bottom() + 1 - 20);
    auto left = Open(kAuto, QPoint(screen.left() - 50, screen.top() + 10));
    EXPECT_EQ(left->geometry().left(), screen.left());
    auto inside = Open(kAuto, screen.topLeft() + QPoint(10, 10));
    EXPECT_EQ(inside->geometry().topLeft(), screen.topLeft() + QPoint(10, 10));
}

TEST(CColourPopup, DoModalEndsWithThePick) {
    auto popup = Open(kAuto);
    // DoModal blocks until a result, so the keys are queued with a zero-delay timer that runs
    // inside its event loop. Down goes to Cancel, Up to cell 39, then Up again to 31 (39 − 8),
    // whose colour is (192, 192, 192).
    QTimer::singleShot(0, popup.get(), [p = popup.get()] {
        QTest::keyClick(p, Qt::Key_Down); // Cancel box (nothing current yet)
        QTest::keyClick(p, Qt::Key_Up);   // colour 39
        QTest::keyClick(p, Qt::Key_Up);   // colour 31
        QTest::keyClick(p, Qt::Key_Return);
    });
    EXPECT_EQ(popup->DoModal(), CColourPopup::kPicked);
    EXPECT_EQ(popup->ResultColour(), MakeColour(192, 192, 192));

    auto closed = Open(MakeColour(255, 0, 0));
    // Closing the window ends the modal loop as cancelled and keeps the initial colour.
    QTimer::singleShot(0, closed.get(), [p = closed.get()] { p->close(); });
    EXPECT_EQ(closed->DoModal(), CColourPopup::kCancelled);
    EXPECT_EQ(closed->ResultColour(), MakeColour(255, 0, 0));
}

TEST(CColourPopup, PaintsCellsAndMarks) {
    auto popup = Open(MakeColour(255, 0, 0));
    QTest::mousePress(popup.get(), Qt::LeftButton, {}, popup->CellRect(13).center());
    const QImage image = popup->grab().toImage();
    if (!hl::test::ScreenshotDir().isEmpty())
        image.save(hl::test::ScreenshotDir() + "/colour-popup.png");
    const qreal dpr = image.devicePixelRatio();
    // The grabbed image is in device pixels, so widget points are scaled by the device pixel
    // ratio. Masking with 0xFFFFFF drops alpha to leave 0xRRGGBB, matching the packed table colour
    // below.
    auto pixel = [&](QPoint p) { return image.pixelColor((QPointF(p) * dpr).toPoint()).rgb() & 0xFFFFFF; };
    for (int i = 0; i < CColourPopup::kColourCount; ++i) {
        const hl::ColourRef c = CColourPopup::kColours[i].colour;
        EXPECT_EQ(pixel(popup->CellRect(i).center()),
                  (hl::RedOf(c) << 16) | (hl::GreenOf(c) << 8) | hl::BlueOf(c))
            << i;
    }
    const QPalette pal = popup->palette();
    // The chosen cell (red) is sunken: its top-left ring is the shadow colour.
    EXPECT_EQ(pixel(popup->CellRect(16).topLeft()), pal.color(QPalette::Dark).rgb() & 0xFFFFFF);
    // The current cell (blue) is raised: its top-left ring is the highlight colour.
    EXPECT_EQ(pixel(popup->CellRect(13).topLeft()), pal.color(QPalette::Light).rgb() & 0xFFFFFF);
    // Other cells have no edge.
    EXPECT_EQ(pixel(popup->CellRect(0).topLeft()), pal.color(QPalette::Button).rgb() & 0xFFFFFF);
}

} // namespace
