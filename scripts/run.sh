#!/usr/bin/env bash
# Installs what is missing, builds, and launches the application (any arguments go to it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
if [ -x "$root/build/src/hushledger" ]; then
    exec "$root/build/src/hushledger" "$@"
fi
exec "$root/build/src/hushledger-cli" --help
