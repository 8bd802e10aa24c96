#!/usr/bin/env bash
# Regenerates the committed icon files from resources/icons/icons.tsv:
#   resources/icons/png/<resource>-<size>.png, resources/icons.qrc, resources/icons/SOURCES.md,
#   resources/hicolor/<size>x<size>/apps/hushledger.png.
# Run it by hand after editing the table; the build only reads its output, so building needs none of these tools.
# Needs: oxygen-icon-theme, librsvg2-bin (for svg: rows), imagemagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
res=$root/resources
table=$res/icons/icons.tsv
oxygen=/usr/share/icons/oxygen/base
out=$res/icons/png
sizes=(16 32 48 64)
# ImageMagick from the system path, not a wrapper that may shadow it.
im() { command -p convert "$@"; }

rm -rf "$out" "$res/hicolor"
mkdir -p "$out"

# The native file of an oxygen icon at a size, or nothing.
oxygen_file() { [ -f "$oxygen/$2x$2/$1.png" ] && readlink -f "$oxygen/$2x$2/$1.png" || true; }

# Writes <dest> at <size> from an oxygen icon: the hand-made file when the set has that size. Otherwise 16 and 32
# are scaled down from the next larger file, and 64 (what a 32 px icon needs on a double-density screen) is scaled
# up from 48; 48 is shipped only when the set has it. Appends what was scaled to $scaled.
emit_oxygen() {
    local name=$1 size=$2 dest=$3 src
    src=$(oxygen_file "$name" "$size")
    if [ -n "$src" ]; then
        cp "$src" "$dest"
        return 0
    fi
    if [ "$size" -le 32 ]; then
        for larger in 22 32 48 64 128 256; do
            [ "$larger" -gt "$size" ] || continue
            src=$(oxygen_file "$name" "$larger")
            if [ -n "$src" ]; then
                im "$src" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$dest"
                scaled+="${scaled:+, }$size from $larger"
                return 0
            fi
        done
    elif [ "$size" -eq 64 ]; then
        src=$(oxygen_file "$name" 48)
        if [ -n "$src" ]; then
            im "$src" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$dest"
            scaled+="${scaled:+, }$size from 48"
            return 0
        fi
    else
        return 1
    fi
    echo "no source for $name at $size" >&2
    exit 1
}

# Renders a drawn SVG; a <name>-16.svg beside it, drawn on the 16 pixel grid, gives the 16 pixel image.
emit_svg() {
    local file=$1 size=$2 dest=$3 small=${1%.svg}-16.svg
    [ "$size" -eq 16 ] && [ -f "$res/icons/svg/$small" ] && file=$small
    rsvg-convert -w "$size" -h "$size" -o "$dest" "$res/icons/svg/$file"
}

resource_id() {
    case $1 in
        note) echo $((144 + $2)) ;;
        folder) echo $((224 + $2)) ;;
        database) echo 131 ;;
        app) echo app ;;
    esac
}

qrc_entries=()
sources_rows=()

# Application icon: a notebook with a padlock, at the sizes desktops look for.
app_base=mimetypes/x-office-address-book
app_lock=status/object-locked
for size in 16 22 24 32 48 64 128 256; do
    dir=$res/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    base=$(oxygen_file "$app_base" "$size")
    [ -n "$base" ] || base=$(oxygen_file "$app_base" 256)
    lock_size=$(((size * 5 + 5) / 9))
    lock=""
    for s in 8 16 22 32 48 64 128 256; do
        if [ "$s" -ge "$lock_size" ]; then
            lock=$(oxygen_file "$app_lock" "$s")
            [ -n "$lock" ] && break
        fi
    done
    [ -n "$lock" ] || lock=$(oxygen_file "$app_lock" 48)
    im "$base" -resize "${size}x${size}" \
        \( "$lock" -filter Lanczos -resize "${lock_size}x${lock_size}" \) \
        -gravity SouthEast -composite -strip "PNG32:$dir/hushledger.png"
done
for size in "${sizes[@]}"; do
    cp "$res/hicolor/${size}x${size}/apps/hushledger.png" "$out/app-$size.png"
    qrc_entries+=("        <file alias=\"app/$size.png\">icons/png/app-$size.png</file>")
done
sources_rows+=("| application | - | notebook with padlock | oxygen-icon-theme | \`$app_base.png\` with \`$app_lock.png\` | LGPL-3+ |")

while IFS=$'\t' read -r kind index source meaning; do
    [[ -z $kind || $kind == \#* ]] && continue
    rid=$(resource_id "$kind" "$index")
    scaled=""
    for size in "${sizes[@]}"; do
        dest=$out/$rid-$size.png
        case $source in
            oxygen:*) emit_oxygen "${source#oxygen:}" "$size" "$dest" || continue ;;
            svg:*) emit_svg "${source#svg:}" "$size" "$dest" ;;
        esac
        qrc_entries+=("        <file alias=\"$rid/$size.png\">icons/png/$rid-$size.png</file>")
    done
    case $source in
        oxygen:*) origin="oxygen-icon-theme | \`${source#oxygen:}.png\`${scaled:+ (scaled: $scaled)} | LGPL-3+" ;;
        svg:*)
            small=${source#svg:}
            small=${small%.svg}-16.svg
            [ -f "$res/icons/svg/$small" ] || small=""
            origin="drawn for Hushledger | \`svg/${source#svg:}\`${small:+, \`svg/$small\` at 16 px} | CC0-1.0"
            ;;
    esac
    sources_rows+=("| $kind $index | $rid | $meaning | $origin |")
done <"$table"

{
    echo '<!DOCTYPE RCC>'
    echo '<RCC version="1.0">'
    echo '    <qresource prefix="/icons">'
    printf '%s\n' "${qrc_entries[@]}"
    echo '    </qresource>'
    echo '</RCC>'
} >"$res/icons.qrc"

{
    cat <<'EOF'
# Icon sources

Generated by `scripts/make-icons.sh` from `icons.tsv`; edit the table and rerun the script.

Pictures taken from the Oxygen icon set are the set's own hand-made PNG files at each size, copied unchanged from
Debian 12's `oxygen-icon-theme` package (5:5.103.0-1, files under `/usr/share/icons/oxygen/base/<size>/`). Where the
set has no file of the required 16 or 32 pixel size, the next larger one was scaled down; where it has no 64 pixel
file (what a 32 pixel icon needs on a double-density screen), the 48 pixel one was scaled up. The Oxygen icons are
Copyright 2007 David Miller, David Vignoni, Johann Ollivier Lapeyre, Kenneth Wimer, Nuno Pinheiro, Riccardo Iaconelli
and the KDE community, licensed under the GNU Lesser General Public License version 3 or later
(`LICENSE-LGPL-3.txt`, which builds on `LICENSE-GPL-3.txt`). Their source is https://invent.kde.org/frameworks/oxygen-icons5
and the Debian source package `oxygen-icons5`.

Pictures marked "drawn for Hushledger" were drawn for this project as SVG (`svg/`) and are dedicated to the public
domain under CC0 1.0 (`LICENSE-CC0.txt`).

The application icon (`../hicolor/*/apps/hushledger.png`, `png/app-*.png`) is a composite of
two Oxygen pictures (see the table), so it is LGPL-3+ as well.

| item | resource | picture | source | original file | licence |
|---|---|---|---|---|---|
EOF
    printf '%s\n' "${sources_rows[@]}"
} >"$res/icons/SOURCES.md"

