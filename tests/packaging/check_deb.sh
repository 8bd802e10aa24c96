#!/usr/bin/env bash
# Builds the Debian package from a built tree into a temporary folder and checks it: its name,
# that it holds exactly what "cmake --install" installs under /usr (and no desktop cache, which
# dpkg triggers make on the target), the dependencies dpkg-shlibdeps found, and that the
# stripped program still runs. Exits 77 (skipped) where cpack or dpkg-dev is missing.
# usage: check_deb.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (packages cmake, dpkg-dev)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb="$work/out/hushledger_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $deb:"; ls "$work/out"; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage" && find . -type f | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/packaged"
if ! diff -u "$work/installed" "$work/packaged"; then
    echo "the package does not hold what cmake --install installs (- installed, + packaged)"
    exit 1
fi
for file in ./usr/bin/hushledger ./usr/bin/hushledger-cli ./usr/share/applications/hushledger.desktop \
    ./usr/share/mime/packages/hushledger.xml ./usr/share/icons/hicolor/48x48/apps/hushledger.png \
    ./usr/share/man/man1/hushledger.1.gz ./usr/share/man/man1/hushledger-cli.1.gz \
    ./usr/share/doc/hushledger/copyright ./usr/share/doc/hushledger/changelog.gz; do
    grep -qxF "$file" "$work/packaged" || { echo "the package lacks $file"; exit 1; }
done
grep -q '^./usr/share/metainfo/.*\.metainfo\.xml$' "$work/packaged" || { echo "the package lacks its metainfo"; exit 1; }
if grep -E 'mime\.cache|mimeinfo\.cache|icon-theme\.cache|/mime/(globs|magic|types|application/)' "$work/packaged"; then
    echo "the package holds desktop caches, which belong to the target system"
    exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libqt6keychain1 libcurl4; do
    [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
        { echo "Depends lacks $library: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = hushledger ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    { echo "wrong package name or version:"; dpkg-deb -f "$deb" Package Version; exit 1; }

dpkg-deb -x "$deb" "$work/root"
newest=$(zcat "$work/root/usr/share/doc/hushledger/changelog.gz" | sed -n '1s/^hushledger (\([^)]*\)).*/\1/p')
[ "$newest" = "$version" ] || { echo "the changelog's newest entry is '$newest', the version $version"; exit 1; }
answer=$(env -i PATH=/usr/bin:/bin HOME="$work" "$work/root/usr/bin/hushledger-cli" --version)
[ "$answer" = "hushledger-cli $version" ] || { echo "the packaged tool answers '$answer'"; exit 1; }
answer=$(env -i PATH=/usr/bin:/bin HOME="$work" "$work/root/usr/bin/hushledger" --version)
[ "$answer" = "hushledger $version" ] || { echo "the packaged program answers '$answer'"; exit 1; }
echo "$deb: $(wc -l <"$work/packaged") files; Depends: $depends"
