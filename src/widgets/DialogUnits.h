#pragma once

#include <QFont>
#include <QRect>

namespace hl {

// Dialog layouts are given in dialog units: a quarter of the font's average character width
// across, an eighth of its height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(double avgCharWidth, int charHeight) : m_avgWidth(avgCharWidth), m_height(charHeight) {}

    int X(int du) const;
    int Y(int du) const;
    QRect Rect(int left, int top, int width, int height) const;
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }

    double AverageCharWidth() const { return m_avgWidth; }
    int CharHeight() const { return m_height; }

    // The same units narrowed so that widthDu dialog units fit into availablePx pixels; the
    // height is kept. Small screens use this for rows of fixed-width controls.
    DialogUnits FittedTo(int widthDu, int availablePx) const;

private:
    double m_avgWidth;
    int m_height;
};

} // namespace hl
