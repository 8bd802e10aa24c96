# shellcheck shell=bash
# Sourced by the screenshot scripts with their arguments, [BUILD_DIR] [OUT_DIR]: it sets $root,
# $build and $out (default build/ and build/screenshots/) and makes $out. A script that wants
# other runs than the two screen sizes sets $screenshot_runs first: words NAME:SCREEN:SCALE:SCHEME.
# Outside an X server it runs the calling script once per run under Xvfb and ends it; HL_RUNS
# (names) takes only some runs. Inside, it moves HOME and the XDG folders to a throw-away home
# ($home, with an empty Documents folder), sets $tag to the run's name, the colour scheme (light,
# or dark through qt6ct) and the scale factor, and defines the window helpers.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/build/screenshots}
mkdir -p "$out"

if [ "${HL_SCREENSHOT_SESSION:-}" != 1 ]; then
    for run in ${screenshot_runs:-240x320:240x320:1:light 1280x800:1280x800:1:light}; do
        IFS=: read -r name size factor scheme <<<"$run"
        [[ " ${HL_RUNS:-$name} " == *" $name "* ]] || continue
        HL_SCREENSHOT_SESSION=1 HL_SIZE=$name HL_SCHEME=$scheme HL_FACTOR=$factor \
            xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" "$0" "$build" "$out"
        sleep 2 # let the server of this run go before the next one starts
    done
    echo "screenshots in $out"
    exit 0
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$home/Documents" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# shellcheck disable=SC2034 # read by the calling script
tag=$HL_SIZE

# The colour scheme a desktop user on Debian gets: Qt's own light palette, or the qt6ct platform
# theme (package qt6ct) with its "darker" scheme.
use_scheme() { # light|dark
    unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
    [ "$1" = dark ] || return 0
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<'EOF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
EOF
    export QT_QPA_PLATFORMTHEME=qt6ct
}
use_scheme "${HL_SCHEME:-light}"
[ "${HL_FACTOR:-1}" = 1 ] || export QT_SCALE_FACTOR=$HL_FACTOR

wait_window() { # name
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "window '$1' did not appear" >&2
    return 1
}
# Without a window manager nothing gives the focus: the script does.
focus() { # name
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$1" | head -1)"
}
# Clicks at a point given in pixels from the top-left corner of a window.
click_in() { # name x y
    local id
    id=$(xdotool search --onlyvisible --name "$1" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
