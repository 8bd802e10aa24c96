#!/bin/sh
# Runs a command on a private session bus with an unlocked keyring of its own in a temporary
# home, so secret-store tests never touch the user's keyring. Exits 77 (skipped) when the tools
# are missing.
for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c '
    printf "keyring-password" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    sleep 1
    HL_TEST_KEYRING=1 "$@"
    status=$?
    kill $keyring 2>/dev/null
    exit $status' sh "$@"
