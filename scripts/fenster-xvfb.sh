# Shared by the window scripts (sourced, not run): a work folder removed at
# exit, a virtual X server on a free display, and the window found by name.
# The caller sets work_prefix before sourcing and program_pid when it starts
# the program; both processes are ended at exit.

work=$(mktemp -d "${TMPDIR:-/tmp}/$work_prefix-XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# Xvfb picks a free display and reports its number on the pipe.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    tries=0
    until [ -s "$work/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# Waits for the window and sets window, X, Y, WIDTH and HEIGHT.
find_window() {
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quarvelin$' | head -n 1)
    [ -n "$window" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
