#pragma once

#include <QAbstractScrollArea>
#include <QIcon>
#include <QList>
#include <QPoint>

namespace hl {

// A grid of 32-pixel icons in 38-pixel cells from which the user picks one by tapping it. It
// scrolls by whole rows: with C columns and V fully visible rows, the rows R = N / C of N icons
// scroll over 0 ... R - V + 1, and the partly visible row below the last full one is drawn. The
// wheel, a touch drag and the scroll bar scroll; the arrow keys move the selection. The owner reads
// the selection when it needs it.
class CIconsList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kCell = 38;
    static constexpr int kInset = 3;
    static constexpr int kIconSize = 32;
    static constexpr int kNone = -1;

    explicit CIconsList(QWidget* parent = nullptr);

    // Shows these icons (borrowed pictures, shared by Qt) and lays the grid out anew.
    void SetImageList(const QList<QIcon>& icons);
    int ImageCount() const { return static_cast<int>(m_icons.size()); }

    // The picked icon, or kNone. Setting does not repaint: the owner sets it before the grid shows.
    int GetSelection() const { return m_selected; }
    void SetSelection(int index) { m_selected = index >= 0 && index < ImageCount() ? index : kNone; }
    // Scrolls the least needed to show the icon's whole row.
    void EnsureVisible(int index);

    int Columns() const { return m_columns; }
    int VisibleRows() const { return m_visibleRows; }
    int RowLimit() const { return m_rowLimit; }
    int FirstRow() const { return m_firstRow; }
    // The last first row the scroll range allows; 0 when every icon fits.
    int ScrollMax() const { return m_scrollMax; }
    // The cell of icon k at the current scroll position, in viewport pixels (it may lie outside).
    QRect CellRect(int k) const;
    // The icon drawn at a viewport point, or kNone for a point on no icon.
    int IndexAt(QPoint pos) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Layout(bool force);
    void SetFirstRow(int row);
    // Repaints one cell, or the whole grid for kNone.
    void RepaintCell(int k);
    void Select(int k);

    QList<QIcon> m_icons;
    int m_selected = kNone;
    QSize m_lastSize;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    int m_rowLimit = 0;
    int m_scrollMax = 0;
    // A touch that has not moved far is a tap; once it moves, it drags the rows.
    QPoint m_touchStart;
    int m_touchStartRow = 0;
    bool m_touchDragging = false;
};

} // namespace hl
