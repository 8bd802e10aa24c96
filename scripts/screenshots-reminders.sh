#!/usr/bin/env bash
# Screenshots of reminders under Xvfb at a handheld and a desktop size: the alerts that a start
# with two due notes shows, and the Reminder page of a weekly reminder and of a fresh note.
# Needs xvfb-run, xdotool and ImageMagick's import.
# Usage: scripts/screenshots-reminders.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Household.hlx

# Two reminders that are due at any time of day, and a weekly one on Monday, Wednesday and
# Friday late in the evening. Times: year, month, day of week, day, hour, minute.
cat >"$home/household.json" <<'EOF'
{"Title": "Household", "Items": [
  {"Id": 0, "ParentId": -1, "IsFolder": 1, "Title": "Household"},
  {"Id": 1, "ParentId": 0, "IsFolder": 0, "Title": "Dentist", "ReminderOn": 1, "ReminderKind": 0,
   "ReminderTime": [2026, 1, 1, 5, 9, 0]},
  {"Id": 2, "ParentId": 0, "IsFolder": 0, "Title": "Rent", "ReminderOn": 1, "ReminderKind": 3,
   "ReminderTime": [2026, 1, 4, 1, 0, 0]},
  {"Id": 3, "ParentId": 0, "IsFolder": 0, "Title": "Gym", "ReminderOn": 1, "ReminderKind": 2,
   "ReminderTime": [2026, 1, 1, 7, 23, 59], "ReminderDays": 269488128}
]}
EOF
"$build/src/hushledger-cli" import "$home/household.json" "$db" --no-password

shot() { sleep 1; import -window root "$out/$tag-reminders-$1.png"; }
# The sheet's tabs lie along its bottom edge, above the soft keys; the Reminder tab is second.
reminder_tab() {
    local id
    id=$(xdotool search --onlyvisible --name "^Note$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_in "^Note$" "${HL_TAB_X:-90}" $((HEIGHT - ${HL_TAB_FROM_BOTTOM:-42}))
}

"$build/src/hushledger" "$db" >>"$out/$tag-reminders-app.log" 2>&1 &
pid=$!
wait_window "^Reminder$"
shot 1-alerts
focus "^Reminder$"
xdotool key Escape
sleep 0.5
focus "Household"
# The focus makes the database item current; Gym is the second note.
xdotool key Down Down Return
wait_window "^Note$"
reminder_tab
shot 2-weekly
focus "^Note$"
xdotool key Escape
sleep 0.5
focus "Household"
xdotool key Home Menu Down Down Return
wait_window "^Note$"
reminder_tab
shot 3-fresh
focus "^Note$"
xdotool key Escape
sleep 0.5
kill "$pid" 2>/dev/null || true
