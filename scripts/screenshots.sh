#!/usr/bin/env bash
# Takes screenshots of the application under Xvfb at a handheld and a desktop size:
# the chooser, the main window and its menu, the database properties dialog at the first save,
# and the password dialog with and without the on-screen keyboard.
# Needs xvfb-run, xdotool and ImageMagick's import. Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
app=$build/src/hushledger

shot() { sleep 1; import -window root "$out/$tag-$1.png"; }

"$app" >>"$out/$tag-app.log" 2>&1 &
pid=$!
wait_window "Tarnwicke Hushledger"
shot 1-chooser-empty
xdotool key Escape
wait_window "Untitled"
shot 2-main
focus "Untitled"
# The right soft key opens the menu; Down and Right open the File popup.
id=$(xdotool search --onlyvisible --name "Untitled" | head -1)
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 12)) click 1
sleep 0.5
xdotool key Down Down Down Right
shot 2-menu
xdotool key Escape Escape
sleep 0.5
focus "Untitled"

# The first save: file name, then the database properties.
xdotool key ctrl+s
wait_window "Save As"
focus "Save As"
sleep 1
xdotool type --delay 20 "$home/Documents/Household.hlx"
xdotool key Return
wait_window "Database Properties"
focus "Database Properties"
xdotool key Tab && xdotool type --delay 20 "Accounts, cards and the alarm code."
xdotool key Tab && xdotool type --delay 20 "pw"
xdotool key Tab && xdotool type --delay 20 "pw"
shot 3-properties
xdotool key Return
sleep 1
focus "Household"
xdotool key ctrl+q
wait "$pid" || true

# The next start lists the file; opening it asks for the password.
"$app" >>"$out/$tag-app.log" 2>&1 &
pid=$!
wait_window "Tarnwicke Hushledger"
sleep 1
focus "^Tarnwicke Hushledger$"
xdotool key Tab Tab Down
shot 4-chooser-file
xdotool key Return
wait_window "Enter Password"
focus "Enter Password"
shot 5-password

# The toggle label lies 31 to 41 dialog units down; the handheld run uses a smaller font.
if [ "$tag" = 240x320 ]; then toggle_y=49; else toggle_y=62; fi
click_in "Enter Password" 40 "${HL_TOGGLE_Y:-$toggle_y}"
shot 6-password-keyboard
focus "Enter Password"
xdotool key Escape
sleep 1
shot 7-main-after-cancel
kill "$pid" 2>/dev/null || true
