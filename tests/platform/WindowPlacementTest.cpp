/*
 * Tests the window-placement helpers. They save and load the normal rectangle, the maximised flag
 * and the tree width through a settings store, refuse damaged or partial saved values, fit a saved
 * rectangle into a screen's available area and choose the first window geometry.
 * ReadWindowPlacement returns an empty optional when no usable place was saved. PlanWindow
 * combines that optional with the screen area and a handheld flag into a WindowPlan. FitToScreen
 * and PlanWindow are checked with plain rectangles and need no store.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "model/Settings.h"
#include "platform/QtSettingsStore.h"
#include "platform/WindowPlacement.h"

namespace hl {
namespace {

TEST(WindowPlacement, RoundTripsThroughItsOwnGroupOfTheSettingsFile) {
    const QString path = test::FreshDir("window-placement") + "/store.ini";
    {
        QtSettingsStore store(path);
        // A fresh file gives no placement and a tree width of 0.
        EXPECT_FALSE(ReadWindowPlacement(store)) << "a first run has no saved place";
        EXPECT_EQ(ReadTreeWidth(store), 0);
        // A second screen left of the primary one gives negative coordinates.
        WriteWindowPlacement(store, {QRect(-1500, -20, 1000, 700), true});
        WriteTreeWidth(store, 310);
    }
    // A second store on the same path reads what the first one left behind.
    QtSettingsStore store(path);
    const std::optional<WindowPlacement> read = ReadWindowPlacement(store);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->normal, QRect(-1500, -20, 1000, 700));
    EXPECT_TRUE(read->maximized);
    EXPECT_EQ(ReadTreeWidth(store), 310);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(ini.contains("[Window]")) << ini.toStdString();
    // Left is stored as a signed number, so the negative coordinate appears exactly as written.
    EXPECT_TRUE(ini.contains("Left=-1500")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("[Settings]")) << "the window keeps to its own group";
}

TEST(WindowPlacement, DamagedOrPartialValuesReadAsNothingSaved) {
    struct Case {
        const char16_t* left;
        const char16_t* top;
        std::uint32_t width;
        std::uint32_t height;
    };
    // Every case fills all four keys yet makes the placement unusable: a zero dimension, an empty
    // or non-numeric edge, or a size or place far beyond any screen. Each one must read as nothing
    // saved.
    const Case cases[] = {
        {u"10", u"10", 0, 500},          // no width
        {u"10", u"10", 500, 0},          // no height
        {u"", u"10", 500, 500},          // no left edge
        {u"ten", u"10", 500, 500},       // not a number
        {u"10", u"10", 500, 4000000000}, // absurd size
        {u"99999999", u"10", 500, 500},  // absurd place
    };
    for (const Case& c : cases) {
        // A fresh in-memory store per case keeps one case's keys from affecting the next.
        MemorySettingsStore store;
        Write(store, settings::WindowLeft, c.left);
        Write(store, settings::WindowTop, c.top);
        Write(store, settings::WindowWidth, c.width);
        Write(store, settings::WindowHeight, c.height);
        // The failure message prints only the size, so the edge cases all show the same 500x500.
        EXPECT_FALSE(ReadWindowPlacement(store)) << c.width << "x" << c.height;
    }
}

TEST(WindowPlacement, FitToScreenKeepsTheWindowWhollyOnTheAvailableArea) {
    const QRect available(0, 0, 1280, 770);
    struct Case {
        QRect saved;
        QRect expected;
    };
    // Traced on the 1280x770 area: a window at x 2500 with width 800 moves so that its right edge
    // meets 1280, giving x 480, and at y 900 with height 600 its bottom meets 770, giving y 170. A
    // 2560x1440 window is cut to the area's own size and placed at its origin.
    const Case cases[] = {
        {QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},      // fits: unchanged
        {QRect(-1500, 40, 800, 600), QRect(0, 40, 800, 600)},      // on a screen that is gone
        {QRect(2500, 900, 800, 600), QRect(480, 170, 800, 600)},   // beyond the right and bottom
        {QRect(10, 10, 2560, 1440), QRect(0, 0, 1280, 770)},       // from a larger screen
        {QRect(1000, -300, 500, 400), QRect(780, 0, 500, 400)},    // title bar above the top
    };
    // The last check uses an area with a non-zero origin: the clamp works from the area's own left
    // and top, so a window at 0,0 lands at 1920,30 with its size kept.
    for (const Case& c : cases)
        EXPECT_EQ(FitToScreen(c.saved, available), c.expected) << c.saved.x() << "," << c.saved.y();
    // An area that does not start at the origin (a panel on the left, a second screen).
    EXPECT_EQ(FitToScreen(QRect(0, 0, 400, 300), QRect(1920, 30, 1280, 1000)), QRect(1920, 30, 400, 300));
}

TEST(WindowPlacement, PlanFillsAHandheldScreenRestoresOnADesktopAndCentresTheFirstRun) {
    const WindowPlacement saved{QRect(200, 50, 900, 700), true};
    const QSize firstRun(480, 640);

    const QRect phone(0, 0, 240, 294);
    // On a handheld the plan takes the whole available area and ignores both the saved rectangle
    // and its maximised flag.
    const WindowPlan onPhone = PlanWindow(phone, true, saved, firstRun);
    EXPECT_EQ(onPhone.rect, phone);
    EXPECT_FALSE(onPhone.maximized) << "nothing saved applies on a handheld";

    const QRect desktop(0, 0, 1280, 770);
    // On a desktop, a saved placement that fits the area is used unchanged, maximised flag
    // included.
    const WindowPlan restored = PlanWindow(desktop, false, saved, firstRun);
    EXPECT_EQ(restored.rect, saved.normal);
    EXPECT_TRUE(restored.maximized);

    // With nothing saved, the first-run size is centred on the area. On a screen only 560 high,
    // the 640-high first-run size is cut to 480x560 and its width is kept.
    const WindowPlan first = PlanWindow(desktop, false, std::nullopt, firstRun);
    EXPECT_EQ(first.rect.size(), firstRun);
    EXPECT_EQ(first.rect.center(), desktop.center());
    EXPECT_FALSE(first.maximized);
    // A desktop screen lower than the first-run window.
    EXPECT_EQ(PlanWindow(QRect(0, 0, 800, 560), false, std::nullopt, firstRun).rect.size(), QSize(480, 560));
}

} // namespace
} // namespace hl
