#!/bin/sh
# Screenshots of the window under a virtual X server, to check the layout by
# eye: the window as it opens, and with the mouse resting on Edit1 (tooltip).
#
# usage: fenster-screenshot.sh PATH/TO/quarvelin [OUTPUT-PREFIX]
# writes OUTPUT-PREFIX.png and OUTPUT-PREFIX-tooltip.png
# (default prefix /tmp/quarvelin-fenster). Needs Xvfb, xdotool and ImageMagick.

set -eu

program=$(readlink -f "$1")
prefix=${2:-/tmp/quarvelin-fenster}

work=$(mktemp -d "${TMPDIR:-/tmp}/quarvelin-shot-XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "Xvfb did not start"; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

printf '0 1\r\n1 0' >"$work/in.txt"
(cd "$work" && exec "$program") &
program_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quarvelin$' | head -n 1)
[ -n "$window" ] || { echo "the window did not appear"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix.png"

# Rest the mouse on Edit1 (8,256; 89 by 21) until its tooltip shows; Qt shows
# tooltips only in the active window, which needs the focus without a window
# manager.
xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((X + 50)) $((Y + 266))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix-tooltip.png"
echo "window at ${X},${Y}, ${WIDTH} by ${HEIGHT}: $prefix.png, $prefix-tooltip.png"
