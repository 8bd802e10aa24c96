/*
 * Converts dialog units to pixels from a font's average letter width and its line height, and can
 * narrow the horizontal unit to fit a width.
 */
#include "widgets/DialogUnits.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace hl {

DialogUnits::DialogUnits(const QFont& font) {
    // The average over the Latin letters, as the platform the layouts were drawn for measures it.
    const QFontMetricsF metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_avgWidth = metrics.horizontalAdvance(letters) / letters.size();
    m_height = static_cast<int>(std::ceil(metrics.height()));
}

int DialogUnits::X(int du) const {
    // Example: an average width of 7 and 10 units give 17.5, rounded to 18 pixels.
    return static_cast<int>(std::lround(du * m_avgWidth / 4.0));
}

int DialogUnits::Y(int du) const {
    return static_cast<int>(std::lround(du * m_height / 8.0));
}

QRect DialogUnits::Rect(int left, int top, int width, int height) const {
    const int x = X(left);
    const int y = Y(top);
    // Width and height are taken from rounded edges, so rectangles that share an edge in units
    // also share it in pixels.
    return {x, y, X(left + width) - x, Y(top + height) - y};
}

DialogUnits DialogUnits::FittedTo(int widthDu, int availablePx) const {
    if (widthDu <= 0 || X(widthDu) <= availablePx)
        return *this;
    // Example: 200 units into 300 pixels gives an average width of 6.0; it is never less than 1.
    return {std::max(1.0, availablePx * 4.0 / widthDu), m_height};
}

} // namespace hl
