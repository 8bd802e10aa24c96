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
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/build/screenshots}
mkdir -p "$out"

screenshot_runs="light:1280x800:1:light dark:1280x800:1:dark dark-x2:2560x1600:2:dark light-x2:1280x800:2:light"
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
db=$home/Documents/Household.hlx

# Folders, notes with reminders (bold in the tree) and a body with automatic text, dark explicit
# colours, automatic text over a yellow marker and a link.
python3 - "$home/household.json" <<'EOF'
import json, sys
body = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}"
        r"{\colortbl ;\red128\green0\blue0;\red0\green128\blue0;\red255\green255\blue0;\red0\green0\blue139;}"
        r"\f0\fs20 \b\fs24 Passport renewal\b0\fs20\par "
        r"\cf1 Deadline:\cf0  \i 14 March\i0\par "
        r"Bring: \ul two photos\ulnone , the old passport and the \highlight3 signed form\highlight0\par "
        r"\cf2\b Fee paid\b0\cf0  at the \cf4 town hall\cf0\par\par "
        r"See http://www.hushledger.example/passport\par}")
items = [
    (0, -1, 0, 1, "Household", 0, ""),
    (1, 0, 3, 1, "Bank", 0, ""),
    (2, 1, 5, 1, "Cards", 0, ""),
    (3, 2, 20, 0, "Visa", 1, "Card ending 4111"),
    (4, 2, 21, 0, "Mastercard", 0, ""),
    (5, 1, 30, 0, "Online banking", 0, ""),
    (6, 0, 8, 1, "Home", 0, ""),
    (7, 6, 40, 0, "Alarm code", 1, ""),
    (8, 6, 45, 0, "Wi-Fi router", 0, ""),
    (9, 0, 1, 1, "archive", 0, ""),
    (12, 0, 60, 0, "Passport renewal", 1, body),
    (13, 0, 16, 0, "apple ID", 0, ""),
]
doc = {"Title": "Household", "Description": "", "NextItemId": 14, "Items": [
    {"Id": i, "ParentId": p, "Icon": icon, "IsFolder": f, "Title": t, "ReminderOn": r, "Text": text,
     # Bold in the tree, but not due, so that no alerts cover the tree.
     "ReminderKind": 0, "ReminderTime": [2999, 1, 4, 1, 9, 0]}
    for (i, p, icon, f, t, r, text) in items]}
json.dump(doc, open(sys.argv[1], "w"))
EOF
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
