#!/usr/bin/env bash
# Screenshots of the FTP exchange under Xvfb at a handheld and a desktop size: the FTP Settings
# dialog, the FTP Manager with a listing, and the manager during an upload with its progress
# bar. A local test server (tests/ftp/ftp_server.py) holds the files; it stalls the upload half
# way so that the progress bar can be seen. Needs xvfb-run, xdotool, ImageMagick's import and
# Debian's python3-pyftpdlib.
# Usage: scripts/screenshots-ftp.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh" "$@"

mkdir -p "$home/server"
head -c 150000 /dev/urandom >"$home/server/Household.hlx"
head -c 90000 /dev/urandom >"$home/server/Household_old.hlx"
head -c 3000 /dev/urandom >"$home/server/travel.hlx"
head -c 40000000 /dev/urandom >"$home/Documents/Archive.hlx"
/usr/bin/python3 "$root/tests/ftp/ftp_server.py" --root "$home/server" --stall-after 700000 --lifetime 120 \
    >"$home/port.txt" &
server=$!
for _ in $(seq 50); do [ -s "$home/port.txt" ] && break; sleep 0.1; done
port=$(awk '{print $2}' "$home/port.txt")
# No secret store in this session: the password is read from the settings file.
mkdir -p "$XDG_CONFIG_HOME/Tarnwicke"
cat >"$XDG_CONFIG_HOME/Tarnwicke/Tarnwicke Hushledger.ini" <<INI
[Settings]
FTPHost=127.0.0.1
FTPPort=$port
FTPLogin=user
FTPPassword=secret
FTPDirectory=
INI

echo '{"Title": "Household", "Items": [{"Id": 0, "ParentId": -1, "IsFolder": 1, "Title": "Household"}]}' \
    >"$home/db.json"
db=$home/Documents/Household.hlx
"$build/src/hushledger-cli" import "$home/db.json" "$db" --no-password

shot() { sleep 1; import -window root "$out/$tag-ftp-$1.png"; }
# Opens an entry of the main window's Tools menu: the right soft key, then Tools, then the
# entry counted from the end of the popup (0 is the last).
tools_entry() { # ups
    local id
    id=$(xdotool search --onlyvisible --name "Household" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH - 10)) $((Y + HEIGHT - 8)) click 1
    sleep 0.5
    # Right opens Tools on its first entry; Up from there wraps to the last one.
    xdotool key Down Down Down Right
    for _ in $(seq $(($1 + 1))); do xdotool key Up; done
    xdotool key Return
}

"$build/src/hushledger" "$db" >>"$out/$tag-ftp-app.log" 2>&1 &
pid=$!
wait_window "Household"
sleep 1
focus "Household"
tools_entry 0
wait_window "FTP Settings"
shot 1-settings
focus "FTP Settings"
xdotool key Escape
sleep 0.5
focus "Household"
tools_entry 1
wait_window "FTP Manager"
sleep 2
shot 2-manager
# Upload: the manager's left soft key, its first entry, then the path in the file dialog.
id=$(xdotool search --onlyvisible --name "FTP Manager" | head -1)
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + 10)) $((Y + HEIGHT - 8)) click 1
sleep 0.5
xdotool key Down Return
sleep 1.5
xdotool type --delay 20 "$home/Documents/Archive.hlx"
xdotool key Return
sleep 3
shot 3-upload-progress
kill "$pid" "$server" 2>/dev/null || true
