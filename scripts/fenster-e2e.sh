#!/bin/sh
# The window program under a virtual X server: start it in a folder with an
# in.txt, click "o.k." with the mouse, and expect exit status 0 and the same
# out.txt as quarvelin-cli writes for the same input.
#
# usage: fenster-e2e.sh PATH/TO/quarvelin PATH/TO/quarvelin-cli
# Exit status 77 (skipped) when Xvfb or xdotool is missing.

set -eu

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian: xvfb, xdotool)"
        exit 77
    fi
done

program=$(readlink -f "$1")
cli=$(readlink -f "$2")

work_prefix=quarvelin-e2e
. "$(dirname "$0")/fenster-xvfb.sh"

mkdir "$work/window" "$work/cli"
printf '0 2 0 1\r\n1 0 0 0\r\n0 1 0 3\r\n0 0 1 0' >"$work/window/in.txt"
cp "$work/window/in.txt" "$work/cli/in.txt"

start_xvfb
# Sanitizer builds: the D-Bus library that Qt's X11 platform loads keeps a
# buffer until the end; that is not the program's leak.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The whole run, from the start to the end of the program, gets 60 s.
(cd "$work/window" && exec timeout 60 "$program") &
program_pid=$!

find_window

# The middle of the button's place in the client area: 640+37, 384+12.
xdotool mousemove --sync $((X + 677)) $((Y + 396)) click 1

status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -ne 124 ] || fail "the program did not end after the click"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

"$cli" -C "$work/cli" || fail "quarvelin-cli failed"
[ -f "$work/window/out.txt" ] || fail "the window program wrote no out.txt"
cmp "$work/window/out.txt" "$work/cli/out.txt" || fail "out.txt differs from quarvelin-cli's"
echo "PASS: clicked o.k., exit status 0, out.txt as quarvelin-cli writes it"
