#!/bin/sh
# Screenshots of the window under a virtual X server, to check the layout by
# eye: the window as it opens, with the mouse resting on Edit1 and on the
# overview's box (tooltips), and with the overview's box ticked, a title typed
# and the view open for a choice.
#
# usage: fenster-screenshot.sh PATH/TO/quarvelin [OUTPUT-PREFIX]
# writes OUTPUT-PREFIX.png, OUTPUT-PREFIX-tooltip.png, OUTPUT-PREFIX-uebersicht.png
# and OUTPUT-PREFIX-ansicht.png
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

# Rest the mouse on Edit1 (8,256; 89 by 21) until its tooltip shows; Qt shows
# tooltips only in the active window, which needs the focus without a window
# manager.
xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((X + 50)) $((Y + 266))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix-tooltip.png"
# Rest it on the overview's box (448,284) once Edit1's tooltip has gone.
xdotool mousemove --sync $((X + 700)) $((Y + 150))
sleep 1
xdotool mousemove --sync $((X + 520)) $((Y + 294))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix-uebersicht.png"
# Tick it, type a title into its field (596,308) and open the view
# (596,260; 110 by 21).
xdotool mousemove --sync $((X + 700)) $((Y + 150))
sleep 1
xdotool mousemove --sync $((X + 456)) $((Y + 294)) click 1
xdotool mousemove --sync $((X + 660)) $((Y + 318)) click 1
xdotool type --delay 20 'Klasse 7b, März 2027'
xdotool mousemove --sync $((X + 650)) $((Y + 270)) click 1
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$prefix-ansicht.png"
echo "window at ${X},${Y}, ${WIDTH} by ${HEIGHT}: $prefix.png, $prefix-tooltip.png, $prefix-uebersicht.png, $prefix-ansicht.png"
