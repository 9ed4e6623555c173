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

work_prefix=quarvelin-shot
. "$(dirname "$0")/fenster-xvfb.sh"
start_xvfb

printf '0 1\r\n1 0' >"$work/in.txt"
(cd "$work" && exec "$program") &
program_pid=$!

find_window
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix.png"

# Rest the mouse on Edit1 (8,272; 89 by 21) until its tooltip shows; Qt shows
# tooltips only in the active window, which needs the focus without a window
# manager.
xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((X + 50)) $((Y + 282))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix-tooltip.png"
echo "window at ${X},${Y}, ${WIDTH} by ${HEIGHT}: $prefix.png, $prefix-tooltip.png"
