#!/usr/bin/env bash
# Screenshots of the notes tree under Xvfb at a handheld and a desktop size: nested folders,
# notes with reminders in bold, the database item without a password, each context menu, and a
# note's property sheet with a formatted body. Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: scripts/screenshots-tree.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/build/screenshots}
mkdir -p "$out"

# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
db=$home/Documents/Household.hlx

# A database without a password: folders in folders, reminders, a formatted body.
python3 - "$home/household.json" <<'EOF'
import json, sys
body = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}{\colortbl ;\red128\green0\blue0;\red0\green128\blue0;}"
        r"\f0\fs20 \b\fs24 Passport renewal\b0\fs20\par "
        r"\cf1 Deadline:\cf0  \i 14 March\i0\par "
        r"Bring: \ul two photos\ulnone , the old passport and the form\par "
        r"\cf2\b Fee paid\b0\cf0  at the town hall\par\par "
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
    (10, 0, 9, 1, "Web", 0, ""),
    (11, 10, 50, 0, "mail account", 0, ""),
    (12, 0, 60, 0, "Passport renewal", 1, body),
    (13, 0, 16, 0, "apple ID", 0, ""),
]
doc = {"Title": "Household", "Description": "", "NextItemId": len(items), "Items": [
    {"Id": i, "ParentId": p, "Icon": icon, "IsFolder": f, "Title": t, "ReminderOn": r, "Text": text,
     # Bold in the tree, but not due, so that no alerts cover the tree.
     "ReminderKind": 0, "ReminderTime": [2999, 1, 4, 1, 9, 0]}
    for (i, p, icon, f, t, r, text) in items]}
json.dump(doc, open(sys.argv[1], "w"))
EOF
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
