#!/usr/bin/env bash
# End to end: the program on a Wayland desktop, a headless Weston with its own Xvfb beside
# it standing in for XWayland. With no platform chosen the program's main window appears
# on the X display, where its windows place themselves; a platform the user chose
# (QT_QPA_PLATFORM or -platform) is used as given; the display named by -display (or
# --display) is the one used, whatever DISPLAY says; and with no X display to open the
# program ends with a message naming the display it tried, not a crash. Qt's Wayland
# plugin (qt6-wayland) must be installed, or Qt would never pick Wayland by itself and the
# first case would show nothing.
# Usage: wayland_desktop_test.sh <memegrid executable>
set -euo pipefail

program=$1
source "$(dirname "$0")/e2e_session.sh"

# Weston's socket lies in a runtime folder of the test's own, so its name is free. Its kiosk
# shell and no input method start no helper programs of its own beside it.
compositor_pid=""
trap '[ -z "$compositor_pid" ] || stop "$compositor_pid"; cleanup' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[core]\nshell=kiosk-shell.so\n[input-method]\npath=\n' >"$work/weston.ini"
weston --backend=headless-backend.so --config="$work/weston.ini" --socket=wayland-test \
    >"$work/weston.log" 2>&1 &
compositor_pid=$!
for _ in $(seq 1 40); do
    [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break
    kill -0 "$compositor_pid" 2>/dev/null || fail "weston ended: $(cat "$work/weston.log")"
    sleep 0.25
done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston opened no socket: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

start_xvfb
cp "$program" "$work/memegrid"

# Starts the program with the environment changes and arguments given ("VAR=value" or "-u
# VAR" for env, then "--" and the program's arguments).
start_program() {
    local changes=()
    while [ "$1" != "--" ]; do
        changes+=("$1")
        shift
    done
    shift
    (cd / && exec env "${changes[@]}" "$work/memegrid" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
}

end_program() {
    stop "$program_pid"
    program_pid=""
}

# Waits up to 10 s for the running program to load Qt's platform plugin named $1; $2 names
# the case.
wait_for_platform() {
    for _ in $(seq 1 40); do
        grep -q "/platforms/$1" "/proc/$program_pid/maps" 2>/dev/null && return 0
        kill -0 "$program_pid" 2>/dev/null ||
            fail "$2: the program ended: $(cat "$work/program.log")"
        sleep 0.25
    done
    fail "$2: the program did not load $1 but $(grep -o '/platforms/.*' "/proc/$program_pid/maps")"
}

# No platform chosen: the main window is on the X display.
start_program --
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^main$' | head -n 1) ||
    fail "no main window appeared on the X display $DISPLAY: $(cat "$work/program.log")"
geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Geometry: 653x653' <<<"$geometry" || fail "main window is not 653x653: $geometry"
wait_for_platform libqxcb.so "no platform chosen"
end_program

# A platform the user chose is used as given, although an X display is there.
# Each case's words are start_program's arguments.
for chosen in "QT_QPA_PLATFORM=wayland --" "-- -platform wayland"; do
    start_program $chosen
    wait_for_platform libqwayland "$chosen"
    end_program
done

# A display number no server serves (Xvfb -displayfd takes the lowest free ones).
free_display=9000
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done

# The display named on the command line is the one used: with DISPLAY unset, or pointing at
# nothing. Each case's words are start_program's arguments.
# The last -display counts, as in Qt.
for named in "-u DISPLAY -- -display $DISPLAY" "-u DISPLAY -- --display $DISPLAY" \
    "DISPLAY=:$free_display -- -display $DISPLAY" \
    "DISPLAY=:$free_display -- -display :$free_display -display $DISPLAY"; do
    start_program $named
    timeout 20 xdotool search --sync --onlyvisible --name '^main$' >/dev/null ||
        fail "$named: no main window appeared on $DISPLAY: $(cat "$work/program.log")"
    wait_for_platform libqxcb.so "$named"
    end_program
done

# No X display to open, with the Wayland compositor still there: DISPLAY unset, or naming a
# free display, or -display naming one over a DISPLAY that works. The message names it.
# Each line: the environment's changes | the program's arguments | the message's end.
while IFS='|' read -r changes arguments said; do
    status=0
    # shellcheck disable=SC2086 # the words of a case are split on purpose
    (cd / && exec timeout 20 env $changes "$work/memegrid" $arguments) </dev/null >/dev/null \
        2>"$work/errors.log" || status=$?
    [ "$status" -eq 1 ] || fail "with $changes $arguments the program ended with status" \
        "$status: $(cat "$work/errors.log")"
    grep -qF "needs an X11 display (XWayland on a Wayland desktop); $said" "$work/errors.log" ||
        fail "with $changes $arguments the program did not say \"$said\": $(cat "$work/errors.log")"
done <<EOF
-u DISPLAY||DISPLAY is not set
DISPLAY=:$free_display||none could be opened at DISPLAY=:$free_display
|-display :$free_display|none could be opened at -display :$free_display
-u DISPLAY|-display :$free_display|none could be opened at -display :$free_display
EOF
echo "PASS: on a Wayland desktop the program's windows are on the X display, the named one first"
