#!/usr/bin/env bash
# Every manual page renders without a single groff warning. Exits 77 (skipped) without groff.
# usage: check_man_pages.sh PAGE...
set -euo pipefail
command -v groff >/dev/null || { echo "groff is not installed (package groff-base)"; exit 77; }
status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
exit $status
