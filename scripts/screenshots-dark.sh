#!/usr/bin/env bash
# Screenshots under a light and a dark colour scheme and on a double-density screen, under Xvfb:
# the tree with notes in bold (reminders), a note's sheet with a formatted body, the colour popup
# open over it, and the soft keys. The dark scheme comes the way a desktop user on Debian sets it:
# the qt6ct platform theme (package qt6ct) with its "darker" colour scheme. Runs:
#   light     1280 x 800, no platform theme (Qt's own light palette)
#   dark      1280 x 800, qt6ct with "darker"
#   dark-x2   2560 x 1600 at QT_SCALE_FACTOR=2 (the same 1280 x 800 in logical pixels)
#   light-x2  1280 x 800 at QT_SCALE_FACTOR=2 (640 x 400 logical: the handheld layout)
# Needs xvfb-run, xdotool, ImageMagick's import and qt6ct.
# Usage: scripts/screenshots-dark.sh [BUILD_DIR] [OUT_DIR]   (HL_RUNS="dark" takes only some runs)
set -euo pipefail
screenshot_runs="light:1280x800:1:light dark:1280x800:1:dark dark-x2:2560x1600:2:dark light-x2:1280x800:2:light"
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Household.hlx

python3 "$root/scripts/lib/household.py" scheme "$home/household.json"
"$build/src/hushledger-cli" import "$home/household.json" "$db" --no-password

shot() { sleep 1; import -window root "$out/$tag-scheme-$1.png"; }

"$build/src/hushledger" "$db" >>"$out/$tag-scheme-app.log" 2>&1 &
pid=$!
wait_window "Household"
sleep 1
focus "Household"
# The focus makes the database item current: open Bank and its Cards, then Home.
xdotool key Down Down Right Down Right Down Down Down Down Right
shot 1-tree
# The formatted note is the last item: open its sheet.
xdotool key End Return
wait_window "^Note$"
shot 2-sheet
focus "^Note$"
# Click into the body below its text, select its second line, then Formating > Text Colour from
# the body's menu (opened by the menu key at the caret).
id=$(xdotool search --onlyvisible --name "^Note$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 6 / 10)) click 1
sleep 0.3
xdotool key ctrl+Home Down shift+End
sleep 0.3
xdotool key Menu
sleep 0.5
xdotool key Down Right Down Down Down Down Return
sleep 0.5
shot 3-colour-popup
xdotool key Escape
sleep 0.3
focus "^Note$"
xdotool key Escape
sleep 0.5
kill "$pid" 2>/dev/null || true
