#!/usr/bin/env bash
# Screenshots of the Data page and the template dialogs, saved by their tests while they run on a
# real X server (Xvfb) at a handheld and a desktop screen size. Needs xvfb-run.
# Usage: scripts/screenshots-types.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/build/screenshots}
for size in 240x320 1280x800; do
    mkdir -p "$out/$size"
    # The tests keep HOME and the XDG folders in a temporary home of their own.
    HL_SCREENSHOT_DIR="$out/$size" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" \
        "$build/tests/hl_editing_tests" --gtest_filter='NotePropDataTest.*:TemplateDlgTest.*' \
        >"$out/$size/tests.log" 2>&1
done
echo "screenshots in $out"
