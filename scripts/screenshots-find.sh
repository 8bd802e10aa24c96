#!/usr/bin/env bash
# Screenshots of Find under Xvfb at a handheld and a desktop size: the dialog over the tree, a
# match inside a collapsed folder, the next match, the message when there is none, and the found
# note opened with the occurrence selected. Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: scripts/screenshots-find.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Household.hlx

# Two notes titled Bank in different folders, many notes above them, and a note with the word
# in its body.
python3 - "$home/household.json" <<'EOF'
import json, sys
body = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs20 Opening hours of the branch\par "
        r"Ask at the \b bank\b0  counter for the new card\par}")
items = [(0, -1, 0, 1, "Household", ""), (1, 0, 3, 1, "Accounts", ""), (2, 0, 8, 1, "Old", "")]
items += [(3 + i, 1, 20, 0, "Account %02d" % i, "") for i in range(20)]
items += [(23, 1, 30, 0, "Bank", "Savings"), (24, 2, 30, 0, "Bank", "Closed in May"),
          (25, 0, 60, 0, "Errands", body)]
doc = {"Title": "Household", "Description": "", "NextItemId": 26, "Items": [
    {"Id": i, "ParentId": p, "Icon": icon, "IsFolder": f, "Title": t, "ReminderOn": 0, "Text": text}
    for (i, p, icon, f, t, text) in items]}
json.dump(doc, open(sys.argv[1], "w"))
EOF
"$build/src/hushledger-cli" import "$home/household.json" "$db" --no-password

shot() { sleep 1; import -window root "$out/$tag-find-$1.png"; }

"$build/src/hushledger" "$db" >>"$out/$tag-find-app.log" 2>&1 &
pid=$!
wait_window "Household"
sleep 1
focus "Household"
xdotool key ctrl+f
wait_window "^Find$"
focus "^Find$"
xdotool type bank
shot 1-dialog
xdotool key Return
shot 2-first-match
xdotool key Return
shot 3-second-match
xdotool key Return
shot 4-third-match
xdotool key Return
shot 5-not-found
focus "^Tarnwicke Hushledger$"
xdotool key Return
sleep 0.5
# Find Next from the main window: the search starts again from the top.
focus "Household"
xdotool key F3
shot 6-again-from-top
xdotool key F3 F3
# The note found by its body opens with the occurrence selected.
focus "Household"
xdotool key Return
wait_window "^Note$"
shot 7-opened
focus "^Note$"
xdotool key Escape
sleep 0.5
kill "$pid" 2>/dev/null || true
