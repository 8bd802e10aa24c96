#!/usr/bin/env bash
# Screenshots of the main window under Xvfb at a handheld and a desktop size. On the desktop the
# window comes back where the settings file says it was, wide enough for the preview beside the
# tree: the database item, a formatted note with a link, and a typed note with its account
# values, reminder and attached file. At 240 x 320 the same steps show the tree alone. Runs:
#   240x320           the handheld size, light
#   1280x800          light and, as 1280x800-dark, under the qt6ct "darker" scheme
#   1280x800-x2[-dark] 2560 x 1600 at QT_SCALE_FACTOR=2 (the same 1280 x 800 in logical pixels)
# Needs xvfb-run, xdotool and ImageMagick's import (and qt6ct for the dark runs).
# Usage: scripts/screenshots-desktop.sh [BUILD_DIR] [OUT_DIR]   (HL_RUNS="1280x800-dark" takes some runs)
set -euo pipefail
screenshot_runs="240x320:240x320:1:light 1280x800:1280x800:1:light 1280x800-dark:1280x800:1:dark 1280x800-x2:2560x1600:2:light 1280x800-x2-dark:2560x1600:2:dark"
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Household.hlx

PYTHONPATH="$root/scripts/lib" python3 - "$home/household.json" <<'EOF'
import json, sys
from household import FORMATTED_BODY as body, NOT_DUE
typed = "Security questions are kept at the branch.\nCall 555-0100 if the card is lost."
never = [0, 0, 0, 0, 0, 0]
items = [
    # Id, parent, icon, folder, title, text, template, fields, reminder
    (0, -1, 0, 1, "Household", "", 0, [], 0),
    (1, 0, 3, 1, "Bank", "", 0, [], 0),
    (2, 1, 30, 0, "Online banking", typed, 4,
     ["https://bank.example", "jsmith", "correct horse", "https://bank.example/login", "j@example.org"], 1),
    (3, 0, 8, 1, "Home", "", 0, [], 0),
    (4, 3, 40, 0, "Alarm code", "", 0, [], 0),
    (5, 0, 60, 0, "Passport renewal", body, 0, [], 0),
    (6, 0, 16, 0, "apple ID", "", 0, [], 0),
]
doc = {"Title": "Household", "Description": "Papers, accounts and codes of the house.\nKept by Jane.",
       "NextItemId": len(items), "Items": [
    {"Id": i, "ParentId": p, "Icon": icon, "IsFolder": f, "Title": t, "Text": text, "TemplateId": tmpl,
     "Fields": (fields + [""] * 7)[:7], "ReminderOn": r,
     # Shown in the preview, but not due, so that no alerts cover the window.
     "ReminderKind": 0, "ReminderTime": NOT_DUE, "ReminderLastFired": never}
    for (i, p, icon, f, t, text, tmpl, fields, r) in items]}
json.dump(doc, open(sys.argv[1], "w"))
EOF
"$build/src/hushledger-cli" import "$home/household.json" "$db" --no-password >/dev/null
head -c 48213 /dev/urandom >"$home/statement-2026.pdf"
"$build/src/hushledger-cli" attach "$db" 2 "$home/statement-2026.pdf" --no-password

# Where the window was when it last closed: wide enough for the preview.
mkdir -p "$XDG_CONFIG_HOME/Tarnwicke"
cat >"$XDG_CONFIG_HOME/Tarnwicke/Tarnwicke Hushledger.ini" <<'EOF'
[Window]
Left=40
Top=20
Width=1200
Height=740
Maximized=0
TreeWidth=360
EOF

shot() { sleep 1; import -window root "$out/$tag-desktop-$1.png"; }

"$build/src/hushledger" "$db" >>"$out/$tag-desktop-app.log" 2>&1 &
pid=$!
wait_window "Household"
sleep 1
focus "Household"
# The focus makes the database item current; a step down and back selects it.
xdotool key Down Up
shot 1-database
xdotool key End
shot 2-formatted
# Open Bank and select its typed note.
xdotool key Home Down Right Down
shot 3-typed
kill "$pid" 2>/dev/null || true
