#!/usr/bin/env bash
# The software-centre metainfo is valid, its newest release is the project's version, and the
# desktop entry it launches is valid too. Exits 77 (skipped) where the validators are missing.
# usage: check_metainfo.sh METAINFO DESKTOP_ENTRY VERSION
set -euo pipefail
metainfo=$1 desktop=$2 version=$3
command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed (package appstream)"; exit 77; }
appstreamcli validate --no-net "$metainfo"
newest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
if [ "$newest" != "$version" ]; then
    echo "the newest release in $metainfo is '$newest', the project's version is $version"
    exit 1
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop"
fi
