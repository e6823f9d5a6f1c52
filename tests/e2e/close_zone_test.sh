#!/usr/bin/env bash
# End to end: a copy of the program, alone in an empty folder, starts under its own Xvfb;
# its 653x653 main window appears; a press on the close zone of the close strip ends it.
# Usage: close_zone_test.sh <memegrid executable>
set -euo pipefail

program=$1
source "$(dirname "$0")/e2e_session.sh"
start_xvfb

cp "$program" "$work/memegrid"
(cd / && exec "$work/memegrid") >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^main$' | head -n 1) ||
    fail "no main window appeared: $(cat "$work/program.log")"
geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Geometry: 653x653' <<<"$geometry" || fail "main window is not 653x653: $geometry"

# The close zone of the close strip (at 560,6 in the window) is x 59-83, y 11-31 of the strip.
xdotool mousemove --window "$window" $((560 + 70)) $((6 + 20)) click 1

for _ in $(seq 1 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        wait "$program_pid" && status=0 || status=$?
        program_pid=""
        [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
        echo "PASS: the close zone ended the program"
        exit 0
    fi
    sleep 0.1
done
fail "the program still runs 10 s after the press on the close zone"
