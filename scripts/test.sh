#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest: the normal build,
# then the core, the command-line tool and their tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (HL_SKIP_SANITIZERS=1 leaves that second pass out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
(
    cd "$root/build"
    export QT_QPA_PLATFORM=offscreen
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
)
if [ "${HL_SKIP_SANITIZERS:-0}" != 1 ]; then
    bash "$root/scripts/test-sanitizers.sh"
fi
