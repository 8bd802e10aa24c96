#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "QtTestEnvironment.h"
#include "widgets/CIconsList.h"

namespace {

using hl::CIconsList;
constexpr int kCell = CIconsList::kCell;

// Icon k is a solid square whose red value is k, so a pixel tells which icon was drawn there.
QColor ColourOf(int k) {
    return QColor(k, 90, 200);
}

QList<QIcon> SolidIcons(int count) {
    QList<QIcon> icons;
    for (int k = 0; k < count; ++k) {
        QPixmap pixmap(32, 32);
        pixmap.fill(ColourOf(k));
        icons.append(QIcon(pixmap));
    }
    return icons;
}

// Records the regions the viewport is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* target) : m_target(target) { target->installEventFilter(this); }
    QRegion Take() {
        QApplication::processEvents();
        QRegion all = m_region;
        m_region = QRegion();
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_target && event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_target;
    QRegion m_region;
};

// A grid whose viewport is columns x rows cells plus `extra` pixels down, with the bar shown
// when it needs one.
std::unique_ptr<CIconsList> Grid(int icons, int columns, int rows, int extra = 16) {
    auto grid = std::make_unique<CIconsList>();
    const int frame = 2 * grid->frameWidth();
    const int bar = grid->verticalScrollBar()->sizeHint().width();
    grid->resize(columns * kCell + 10 + frame + bar, rows * kCell + extra + frame);
    grid->SetImageList(SolidIcons(icons));
    grid->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    return grid;
}

// The icon drawn in the cell at a row and column of the view, or -1 for an empty cell.
int DrawnAt(CIconsList& grid, int row, int column) {
    const QImage image = grid.viewport()->grab().toImage();
    const QPoint inside(column * kCell + CIconsList::kInset + 10, row * kCell + CIconsList::kInset + 8);
    const QColor colour = image.pixelColor(inside);
    return colour.green() == 90 && colour.blue() == 200 ? colour.red() : -1;
}

TEST(CIconsList, ScrollRangeAndTheRowsDrawnAtEachEnd) {
    const struct {
        int icons, columns, rows;
        int rowLimit, scrollMax;
        int lastPosition;
        // Icons in the first column of the visible rows at the last position, -1 for none.
        int firstColumn[4];
    } cases[] = {
        // Rows 14 to 17 are drawn at position 14: only 70 to 79 exist.
        {80, 5, 3, 16, 14, 14, {70, 75, -1, -1}},
        // The last, partial row (icon 15) shows below row 3 at position 1.
        {16, 5, 3, 3, 1, 1, {5, 10, 15, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons);
        auto grid = Grid(c.icons, c.columns, c.rows);
        EXPECT_EQ(grid->Columns(), c.columns);
        EXPECT_EQ(grid->VisibleRows(), c.rows);
        EXPECT_EQ(grid->RowLimit(), c.rowLimit);
        EXPECT_EQ(grid->ScrollMax(), c.scrollMax);
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), c.scrollMax);
        EXPECT_EQ(DrawnAt(*grid, 0, 0), 0);

        // Scrolling past the end stops at the last position.
        grid->verticalScrollBar()->setValue(c.lastPosition + 5);
        EXPECT_EQ(grid->FirstRow(), c.lastPosition);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(DrawnAt(*grid, r, 0), c.firstColumn[r]) << "row " << r;
        EXPECT_EQ(grid->IndexAt({4 * kCell + 5, 5}), c.firstColumn[0] + 4);
    }
}

TEST(CIconsList, NoBarWhenEveryIconFitsEvenAfterItWasNeeded) {
    auto grid = Grid(16, 5, 3);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    const int frame = 2 * grid->frameWidth();
    grid->resize(5 * kCell + 10 + frame, 4 * kCell + frame);
    QApplication::processEvents();
    EXPECT_EQ(grid->ScrollMax(), 0);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->Columns(), 5);
    for (int k : {0, 15})
        EXPECT_EQ(DrawnAt(*grid, k / 5, k % 5), k);
}

TEST(CIconsList, TapsSelectAnIconAndRepaintOnlyWhatChanged) {
    auto grid = Grid(16, 5, 3);
    QWidget* view = grid->viewport();
    PaintSpy spy(view);
    spy.Take();

    // The first tap repaints the whole grid; the selected cell is filled and framed in red.
    QTest::mouseClick(view, Qt::LeftButton, {}, grid->CellRect(7).center());
    EXPECT_EQ(grid->GetSelection(), 7);
    EXPECT_EQ(spy.Take(), QRegion(view->rect()));
    const QImage image = view->grab().toImage();
    const QRect cell = grid->CellRect(7);
    EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(198, 0, 0));
    EXPECT_EQ(image.pixelColor(cell.bottomRight()), QColor(198, 0, 0));
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(1, 1)), grid->palette().color(QPalette::Highlight));
    EXPECT_EQ(DrawnAt(*grid, 1, 2), 7);
    spy.Take(); // grabbing paints as well

    // The next repaints the old and the new cell only.
    QTest::mouseClick(view, Qt::LeftButton, {}, grid->CellRect(9).center());
    EXPECT_EQ(grid->GetSelection(), 9);
    EXPECT_EQ(spy.Take(), QRegion(grid->CellRect(7)) + QRegion(grid->CellRect(9)));

    // Below the last icon of the partial row, and beside the columns, nothing changes.
    grid->verticalScrollBar()->setValue(1);
    spy.Take();
    for (QPoint miss : {grid->CellRect(17).center(), QPoint(5 * kCell + 3, 5)}) {
        QTest::mouseClick(view, Qt::LeftButton, {}, miss);
        EXPECT_EQ(grid->GetSelection(), 9);
    }
    EXPECT_TRUE(spy.Take().isEmpty());
}

TEST(CIconsList, ArrowKeysMoveTheSelectionAndKeepItInView) {
    auto grid = Grid(80, 5, 3);
    grid->setFocus();
    const struct {
        Qt::Key key;
        int selection;
        int firstRow;
    } steps[] = {
        {Qt::Key_Right, 0, 0}, // nothing selected: the first icon in view
        {Qt::Key_Up, 0, 0},        {Qt::Key_Left, 0, 0},  {Qt::Key_Down, 5, 0},   {Qt::Key_Right, 6, 0},
        {Qt::Key_PageDown, 21, 2}, {Qt::Key_End, 79, 13}, {Qt::Key_Down, 79, 13}, {Qt::Key_Right, 79, 13},
        {Qt::Key_Up, 74, 13},      {Qt::Key_Home, 0, 0},
    };
    for (const auto& s : steps) {
        QTest::keyClick(grid.get(), s.key);
        EXPECT_EQ(grid->GetSelection(), s.selection) << QTest::toString(s.key);
        EXPECT_EQ(grid->FirstRow(), s.firstRow) << QTest::toString(s.key);
    }
}

TEST(CIconsList, WheelAndTouchDragScrollWhileATouchTapSelects) {
    auto grid = Grid(80, 5, 3);
    QWidget* view = grid->viewport();
    const QPointF at(50, 50);
    QWheelEvent down(at, view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    EXPECT_GT(grid->FirstRow(), 0);
    grid->verticalScrollBar()->setValue(0);

    // The test owns the device it makes.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touch = device.get();
    // Two rows' worth of drag upwards shows the rows below; the touched icon is not picked.
    QTest::touchEvent(view, touch).press(0, {60, 100});
    QTest::touchEvent(view, touch).move(0, {60, 60});
    QTest::touchEvent(view, touch).move(0, {60, 100 - 2 * kCell});
    QTest::touchEvent(view, touch).release(0, {60, 100 - 2 * kCell});
    EXPECT_EQ(grid->FirstRow(), 2);
    EXPECT_EQ(grid->GetSelection(), CIconsList::kNone);

    QTest::touchEvent(view, touch).press(0, grid->CellRect(12).center());
    QTest::touchEvent(view, touch).release(0, grid->CellRect(12).center());
    EXPECT_EQ(grid->GetSelection(), 12);
    EXPECT_EQ(grid->FirstRow(), 2);
}

} // namespace
