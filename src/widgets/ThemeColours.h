#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

namespace hl {

// Colours of note bodies as they are drawn under the desktop's colour scheme, light or dark. They
// only decide how text is shown: what a body stores never depends on the scheme.

// Relative luminance (0 black .. 1 white) and the contrast ratio of two colours (1 .. 21), as
// the accessibility guidelines define them.
double Luminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// A scheme whose text is lighter than the background it is written on.
bool IsDarkPalette(const QPalette& palette);

// Below this contrast a text colour counts as unreadable on its background.
inline constexpr double kReadableContrast = 3.0;

// The automatic text colour over a run's own background (none: the page): the palette's text
// colour, or, when that cannot be read on the run's background, black or white, whichever reads.
QColor AutomaticTextColour(const QPalette& palette, const std::optional<QColor>& background);

// An explicit text colour as drawn: unchanged, except on the page of a dark scheme, where a colour
// too dark to read there is lightened, keeping its hue.
QColor ShownTextColour(const QColor& colour, const QPalette& palette, const std::optional<QColor>& background);

// Detected links: the palette's link colour, lightened like any explicit colour when needed.
QColor LinkColour(const QPalette& palette);

} // namespace hl
