#!/usr/bin/env bash
# Screenshots of the notes tree under Xvfb at a handheld and a desktop size: nested folders,
# notes with reminders in bold, the database item without a password, each context menu, and a
# note's property sheet with a formatted body. Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: scripts/screenshots-tree.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Household.hlx

python3 "$root/scripts/lib/household.py" tree "$home/household.json"
"$build/src/hushledger-cli" import "$home/household.json" "$db" --no-password

shot() { sleep 1; import -window root "$out/$tag-tree-$1.png"; }

"$build/src/hushledger" "$db" >>"$out/$tag-tree-app.log" 2>&1 &
pid=$!
wait_window "Household"
sleep 1
focus "Household"
# The focus makes the database item current: open Bank and its Cards, then Home.
xdotool key Down Down Right Down Right Down Down Down Down Right
shot 1-tree
xdotool key Menu
shot 2-menu-folder
xdotool key Escape Down
xdotool key Menu
shot 3-menu-note
xdotool key Escape Home
xdotool key Menu
shot 4-menu-database
xdotool key Escape End Return
wait_window "^Note$"
shot 5-sheet
focus "^Note$"
xdotool key Escape
sleep 0.5
kill "$pid" 2>/dev/null || true
