#pragma once

#include <QRect>
#include <optional>

namespace hl {

class SettingsStore;

// Where the main window was when it last closed: its normal (not maximised) geometry and
// whether it was maximised.
struct WindowPlacement {
    QRect normal;
    bool maximized = false;
};

// The window's place from the "Window" group; nothing when none was saved or it is unusable.
std::optional<WindowPlacement> ReadWindowPlacement(SettingsStore& store);
void WriteWindowPlacement(SettingsStore& store, const WindowPlacement& placement);
// The width of the tree beside the preview; 0 when never set.
int ReadTreeWidth(SettingsStore& store);
void WriteTreeWidth(SettingsStore& store, int width);

// The rectangle moved (and, if need be, shrunk) to lie wholly inside `available`, so a window
// saved on a screen that is gone or larger still shows whole.
QRect FitToScreen(const QRect& saved, const QRect& available);

struct WindowPlan {
    QRect rect;
    bool maximized = false;
};
// Where the window goes on a screen with this available geometry: a handheld's screen is
// filled, whatever was saved; otherwise the saved place fitted to the screen, or without one a
// window of `firstRun` size centred.
WindowPlan PlanWindow(const QRect& available, bool handheld, const std::optional<WindowPlacement>& saved,
                      QSize firstRun);

} // namespace hl
