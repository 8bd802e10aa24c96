/*
 * Lays out a list of icons as a grid in the scroll area's viewport that scrolls by whole rows,
 * paints it, and turns presses, taps, touch drags and keys into a selection or a new first row.
 * Layout derives the column count, the visible rows and the scroll range from the viewport size.
 * The scroll bar's value is the first row: SetFirstRow and touch drags set the bar, and
 * scrollContentsBy copies its value into m_firstRow. CellRect, IndexAt and paintEvent all number a
 * cell as columns times (first row plus row) plus column.
 */
#include "widgets/CIconsList.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// Outline drawn around the selected cell, on top of its highlight fill.
const QColor kFrameColour(198, 0, 0);

} // namespace

CIconsList::CIconsList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Starts hidden; Layout turns the bar on only when the icons do not fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setBackgroundRole(QPalette::Base);
    // One step per row, because the bar's value counts rows, not pixels.
    verticalScrollBar()->setSingleStep(1);
}

void CIconsList::SetImageList(const QList<QIcon>& icons) {
    m_icons = icons;
    // A selection past the end of a shorter list is dropped, so it never names a missing icon.
    if (m_selected >= ImageCount())
        m_selected = kNone;
    Layout(true);
}

QSize CIconsList::sizeHint() const {
    // Five columns and three rows, with room for the frame and the bar.
    const int frame = 2 * frameWidth();
    return {5 * kCell + frame + verticalScrollBar()->sizeHint().width(), 3 * kCell + frame};
}

void CIconsList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Layout(false);
}

void CIconsList::Layout(bool force) {
    // With no icons, the previous layout and scroll state are kept as they were.
    if (m_icons.isEmpty())
        return;
    const QSize size = viewport()->size();
    // A resize that leaves the viewport size unchanged does nothing; a new list forces the layout
    // anyway.
    if (!force && size == m_lastSize)
        return;
    m_lastSize = size;
    // Every new layout starts scrolled to the top; the blocked bar below will not report this
    // reset.
    m_firstRow = 0;
    const int count = ImageCount();
    // A window narrower than one cell still counts one column, so nothing divides by zero.
    m_columns = std::max(1, size.width() / kCell);
    m_visibleRows = std::max(0, size.height() / kCell);
    m_rowLimit = count / m_columns;
    const bool fits = m_columns * m_visibleRows >= count;
    // Example: 22 icons, 5 columns and 3 visible rows give R = 4 and a maximum of 2, where rows 2,
    // 3 and 4 hold the last icons.
    m_scrollMax = fits ? 0 : m_rowLimit - m_visibleRows + 1;
    {
        // Blocked so that setting the range and value does not call scrollContentsBy in the middle
        // of the layout; m_firstRow was reset by hand above.
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setRange(0, m_scrollMax);
        verticalScrollBar()->setPageStep(std::max(1, m_visibleRows));
        verticalScrollBar()->setValue(0);
    }
    // A bar with nothing to scroll would only take room. Showing or hiding it resizes the viewport,
    // which lays the grid out again for the new width.
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // If the bar change resized the viewport, this pass is out of date, and scrolling to the
    // selection is left to the layout for the new size.
    if (m_lastSize == viewport()->size() && m_selected != kNone)
        EnsureVisible(m_selected);
    viewport()->update();
}

QRect CIconsList::CellRect(int k) const {
    // The row can be negative, or beyond the visible rows, for icons scrolled out of view.
    const int row = k / m_columns - m_firstRow;
    const int column = k % m_columns;
    return {column * kCell, row * kCell, kCell, kCell};
}

int CIconsList::IndexAt(QPoint pos) const {
    if (pos.x() < 0 || pos.y() < 0)
        return kNone;
    const int column = pos.x() / kCell;
    const int row = pos.y() / kCell;
    // The row may equal m_visibleRows, which is the partly visible row that paintEvent also draws.
    if (column >= m_columns || row > m_visibleRows)
        return kNone;
    const int k = m_columns * (m_firstRow + row) + column;
    return k < ImageCount() ? k : kNone;
}

void CIconsList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QColor background = viewport()->palette().color(viewport()->backgroundRole());
    painter.fillRect(viewport()->rect(), background);
    // V + 1 rows, so the partly visible row is drawn too.
    for (int r = 0; r <= m_visibleRows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int k = m_columns * (m_firstRow + r) + c;
            if (k >= ImageCount())
                continue;
            const QRect cell(c * kCell, r * kCell, kCell, kCell);
            if (k == m_selected) {
                painter.fillRect(cell, palette().color(QPalette::Highlight));
                painter.setPen(kFrameColour);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
            m_icons.at(k).paint(&painter,
                                QRect(cell.topLeft() + QPoint(kInset, kInset), QSize(kIconSize, kIconSize)));
        }
    }
}

void CIconsList::scrollContentsBy(int, int) {
    // dx and dy are ignored: the bar's value is already a row number, and m_firstRow follows it.
    const int row = verticalScrollBar()->value();
    if (row != m_firstRow) {
        m_firstRow = row;
        viewport()->update();
    }
}

void CIconsList::SetFirstRow(int row) {
    // Goes through the bar so that the handle and m_firstRow stay in step; the bar's value change
    // reaches scrollContentsBy.
    verticalScrollBar()->setValue(std::clamp(row, 0, m_scrollMax));
}

void CIconsList::EnsureVisible(int index) {
    if (index < 0 || index >= ImageCount())
        return;
    const int row = index / m_columns;
    // At least one row, so a viewport shorter than a cell still scrolls to the icon's row.
    const int rows = std::max(1, m_visibleRows);
    if (row < m_firstRow)
        SetFirstRow(row);
    else if (row >= m_firstRow + rows)
        SetFirstRow(row - rows + 1);
}

void CIconsList::RepaintCell(int k) {
    if (k == kNone)
        viewport()->update();
    else
        viewport()->update(CellRect(k));
}

void CIconsList::Select(int k) {
    const int old = m_selected;
    m_selected = k;
    // With nothing selected before, the whole grid is repainted.
    RepaintCell(old);
    RepaintCell(k);
}

void CIconsList::mousePressEvent(QMouseEvent* event) {
    // Only a left press on an icon selects; any other press, including one on empty space, goes to
    // the base class.
    const int k = event->button() == Qt::LeftButton ? IndexAt(event->position().toPoint()) : kNone;
    if (k == kNone) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    Select(k);
}

void CIconsList::keyPressEvent(QKeyEvent* event) {
    const int count = ImageCount();
    // An empty list, or any modifier other than the keypad one, hands the key to the base class.
    if (count == 0 || event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int page = m_columns * std::max(1, m_visibleRows);
    const int from = m_selected;
    int to = from;
    switch (event->key()) {
    case Qt::Key_Left:
        to = std::max(0, from - 1);
        break;
    case Qt::Key_Right:
        to = std::min(count - 1, from + 1);
        break;
    case Qt::Key_Up:
        // Up and Down stay put on the top or bottom row rather than moving to another column.
        to = from - m_columns >= 0 ? from - m_columns : from;
        break;
    case Qt::Key_Down:
        to = from + m_columns < count ? from + m_columns : from;
        break;
    case Qt::Key_PageUp:
        // Stays in the same column and never goes above the first row. Example: 5 columns, a page
        // of 15, from 7: max(2, -8) = 2.
        to = std::max(from % m_columns, from - page);
        break;
    case Qt::Key_PageDown:
        // Past the end, it drops to the last row that has an icon in this column. Example: 22
        // icons, 5 columns, a page of 15, from 8: 23 is past the end, so 8 + (21 - 8) / 5 * 5 =
        // 18.
        to = from + page < count ? from + page : from + (count - 1 - from) / m_columns * m_columns;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, a move picks the first icon in view; Home and End go where they say.
    if (from == kNone && event->key() != Qt::Key_Home && event->key() != Qt::Key_End)
        to = std::min(count - 1, m_columns * m_firstRow);
    EnsureVisible(to);
    if (to != m_selected)
        Select(to);
    event->accept();
}

bool CIconsList::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A touch with no points is consumed without changing the gesture state.
        if (touch->points().isEmpty())
            return true;
        const QPoint pos = touch->points().constFirst().position().toPoint();
        if (event->type() == QEvent::TouchBegin) {
            m_touchStart = pos;
            m_touchStartRow = m_firstRow;
            m_touchDragging = false;
        } else {
            const int dy = pos.y() - m_touchStart.y();
            // Below the platform's drag distance the touch still counts as a tap.
            if (!m_touchDragging && std::abs(dy) >= QGuiApplication::styleHints()->startDragDistance())
                m_touchDragging = true;
            if (m_touchDragging)
                SetFirstRow(m_touchStartRow - static_cast<int>(std::lround(double(dy) / kCell)));
            // A touch that never moved is a tap; a drag picks nothing.
            if (event->type() == QEvent::TouchEnd && !m_touchDragging) {
                const int k = IndexAt(pos);
                if (k != kNone)
                    Select(k);
            }
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // A cancelled touch picks nothing; the next TouchBegin resets the start point and row.
        m_touchDragging = false;
        event->accept();
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

} // namespace hl
