/*
 * Saves and restores the main window's geometry through the settings store and decides where the
 * window opens. Width, height, tree width and the maximised flag are stored as numbers. Left and
 * top are signed, so they are stored as text and parsed back by ReadSigned. ReadWindowPlacement
 * drops the whole placement when any part is unusable. PlanWindow combines that result with the
 * screen's available rectangle, using FitToScreen.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <string>

#include "model/Settings.h"

namespace hl {

namespace {

// The largest width or height a saved window may claim; more is a damaged file.
constexpr std::uint32_t kMaxExtent = 100000;

std::optional<int> ReadSigned(SettingsStore& store, const TextSetting& key) {
    bool ok = false;
    const int value = QString::fromStdU16String(Read(store, key)).trimmed().toInt(&ok);
    // A value that does not parse, including an empty one, or that lies beyond ±kMaxExtent gives
    // nothing, and ReadWindowPlacement then drops the whole placement.
    if (!ok || value < -static_cast<int>(kMaxExtent) || value > static_cast<int>(kMaxExtent))
        return std::nullopt;
    return value;
}

void WriteSigned(SettingsStore& store, const TextSetting& key, int value) {
    Write(store, key, QString::number(value).toStdU16String());
}

} // namespace

std::optional<WindowPlacement> ReadWindowPlacement(SettingsStore& store) {
    const std::uint32_t width = Read(store, settings::WindowWidth);
    const std::uint32_t height = Read(store, settings::WindowHeight);
    const std::optional<int> left = ReadSigned(store, settings::WindowLeft);
    const std::optional<int> top = ReadSigned(store, settings::WindowTop);
    // Zero or oversized extents count as unusable. Past this check, the casts to int below cannot
    // overflow.
    if (width == 0 || height == 0 || width > kMaxExtent || height > kMaxExtent || !left || !top)
        return std::nullopt;
    WindowPlacement placement;
    placement.normal = QRect(*left, *top, static_cast<int>(width), static_cast<int>(height));
    placement.maximized = Read(store, settings::WindowMaximized) != 0;
    return placement;
}

void WriteWindowPlacement(SettingsStore& store, const WindowPlacement& placement) {
    // An empty rectangle (zero or negative size) is not saved, so the previous placement stays.
    if (placement.normal.isEmpty())
        return;
    WriteSigned(store, settings::WindowLeft, placement.normal.left());
    WriteSigned(store, settings::WindowTop, placement.normal.top());
    Write(store, settings::WindowWidth, static_cast<std::uint32_t>(placement.normal.width()));
    Write(store, settings::WindowHeight, static_cast<std::uint32_t>(placement.normal.height()));
    Write(store, settings::WindowMaximized, placement.maximized ? 1u : 0u);
}

int ReadTreeWidth(SettingsStore& store) {
    const std::uint32_t width = Read(store, settings::WindowTreeWidth);
    // A width over the limit reads as 0, the same as never set.
    return width > kMaxExtent ? 0 : static_cast<int>(width);
}

void WriteTreeWidth(SettingsStore& store, int width) {
    if (width > 0)
        Write(store, settings::WindowTreeWidth, static_cast<std::uint32_t>(width));
}

QRect FitToScreen(const QRect& saved, const QRect& available) {
    QRect rect(saved.topLeft(), saved.size().boundedTo(available.size()));
    // The size is bounded first, so the upper clamp bound is never below the lower one, as
    // std::clamp requires. Example: on available (0,0,1920×1080), a window at x=1800 with width
    // 400 keeps its width and its left is clamped to 1920-400=1520.
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() + 1 - rect.height()));
    return rect;
}

WindowPlan PlanWindow(const QRect& available, bool handheld, const std::optional<WindowPlacement>& saved,
                      QSize firstRun) {
    if (handheld)
        return {available, false};
    if (saved)
        return {FitToScreen(saved->normal, available), saved->maximized};
    // The first-run size is shrunk to the screen, then centred on it.
    QRect rect(QPoint(0, 0), firstRun.boundedTo(available.size()));
    rect.moveCenter(available.center());
    return {rect, false};
}

} // namespace hl
