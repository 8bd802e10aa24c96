#include "widgets/ThemeColours.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
    return Luminance(palette.color(QPalette::Text)) > Luminance(palette.color(QPalette::Base));
}

QColor AutomaticTextColour(const QPalette& palette, const std::optional<QColor>& background) {
    const QColor text = palette.color(QPalette::Text);
    if (!background || ContrastRatio(text, *background) >= kReadableContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, *background) >= ContrastRatio(white, *background) ? black : white;
}

QColor ShownTextColour(const QColor& colour, const QPalette& palette, const std::optional<QColor>& background) {
    // On a light page, and over a background the user chose with it, a colour is drawn as it was picked.
    if (background || !IsDarkPalette(palette))
        return colour;
    const QColor page = palette.color(QPalette::Base);
    if (ContrastRatio(colour, page) >= kReadableContrast)
        return colour;
    // Raise the lightness until the colour reads; white at the latest, which reads on any dark page.
    const QColor hsl = colour.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    for (float lightness = hsl.lightnessF(); lightness < 1.0f; lightness += 0.02f) {
        const QColor lighter = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (ContrastRatio(lighter, page) >= kReadableContrast)
            return lighter;
    }
    return QColor(Qt::white);
}

QColor LinkColour(const QPalette& palette) {
    return ShownTextColour(palette.color(QPalette::Link), palette, std::nullopt);
}

} // namespace hl
