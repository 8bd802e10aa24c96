#!/usr/bin/env bash
# Screenshots of a note's Icons page (scrolled) and File page with an attachment, and of a
# folder's Icons page, under Xvfb at a handheld and a desktop size. Needs xvfb-run, xdotool and
# ImageMagick's import. Usage: scripts/screenshots-attach.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"
db=$home/Documents/Papers.hlx
cli=$build/src/hushledger-cli

cat >"$home/papers.json" <<'JSON'
{"Title": "Papers", "Description": "", "NextItemId": 3, "Items": [
 {"Id": 0, "ParentId": -1, "Icon": 0, "IsFolder": 1, "Title": "Papers"},
 {"Id": 1, "ParentId": 0, "Icon": 5, "IsFolder": 1, "Title": "Bank"},
 {"Id": 2, "ParentId": 0, "Icon": 72, "IsFolder": 0, "Title": "Passport", "Text": "Scan of the passport"}]}
JSON
"$cli" import "$home/papers.json" "$db" --no-password
head -c 48213 /dev/urandom >"$home/passport-scan.pdf"
touch -d '2026-03-14 14:05' "$home/passport-scan.pdf"
"$cli" attach "$db" 2 "$home/passport-scan.pdf" --no-password

shot() { sleep 1; import -window root "$out/$tag-attach-$1.png"; }
# The sheet's tabs lie along its bottom edge, above the soft keys: a note's are Notes, Icons, File
# and a folder's Notes, Icons. Pixels from the sheet's left edge to the Icons and the File tab.
icons_x=${HL_ICONS_TAB_X:-100}
file_x=${HL_FILE_TAB_X:-170}
tab() { # x
    local id
    id=$(xdotool search --onlyvisible --name "^Note$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_in "^Note$" "$1" $((HEIGHT - 40))
}

"$build/src/hushledger" "$db" >>"$out/$tag-attach-app.log" 2>&1 &
pid=$!
wait_window "Papers"
sleep 1
focus "Papers"
# The database item is current: the folder, then the note.
xdotool key Down Down Return
wait_window "^Note$"
shot 1-note-sheet
tab "$icons_x"
shot 2-note-icons
id=$(xdotool search --onlyvisible --name "^Note$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 60)) click 4 click 4
shot 3-note-icons-scrolled
tab "$file_x"
shot 4-note-file
focus "^Note$"
xdotool key Escape
sleep 0.5
focus "Papers"
xdotool key Up Return
wait_window "^Note$"
tab "$icons_x"
shot 5-folder-icons
focus "^Note$"
xdotool key Escape
sleep 0.5
kill "$pid" 2>/dev/null || true
