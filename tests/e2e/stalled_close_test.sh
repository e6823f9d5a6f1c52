#!/usr/bin/env bash
# End to end: the program against the local meme site on its default port, whose pictures of
# the search panel's second page never come. A click on the first box leaves a temporary GIF;
# a click on next starts the downloads that stall; a press on the close zone then ends the
# program within a second, with status 0 and the temporary GIF deleted.
# Usage: stalled_close_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

# Page 1 of the latest photos shows photos 39936 to 39929, page 2 photos 39928 to 39921.
start_site "$source_dir" --hostile stall --hostile-match '/uploads/photo/399(2[1-8])\.'
[ -n "$site_pid" ] || fail "another site listens on the default port; this test needs its own"
start_xvfb
start_program_copy "$program"
temporary_gif=$work/program/我的收藏/缓存1.gif

xdotool mousemove $((X + 6 + 2 + 75)) $((Y + 56 + 72 + 90)) click 1
for _ in $(seq 1 40); do
    [ -f "$temporary_gif" ] && break
    sleep 0.25
done
[ -f "$temporary_gif" ] || fail "the click on a GIF left no temporary file"

# Next (at 314,480 in the search panel at 6,56): its downloads stall for 30 s each.
xdotool mousemove $((X + 6 + 314 + 32)) $((Y + 56 + 480 + 16)) click 1
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended early: $(cat "$work/program.log")"

# The close zone of the close strip (at 560,6 in the window) is x 59-83, y 11-31 of the strip.
xdotool mousemove $((X + 560 + 70)) $((Y + 6 + 20)) click 1
pressed=$(date +%s%N)
while kill -0 "$program_pid" 2>/dev/null; do
    (($(date +%s%N) - pressed < 10000000000)) || fail "the program still runs 10 s after the press"
    sleep 0.05
done
elapsed_ms=$((($(date +%s%N) - pressed) / 1000000))
wait "$program_pid" && status=0 || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
((elapsed_ms < 1000)) || fail "the program ended ${elapsed_ms} ms after the press, not within a second"
[ ! -e "$temporary_gif" ] || fail "the temporary GIF outlived the program"
echo "PASS: the close zone ended the stalled program in ${elapsed_ms} ms and its temporary GIF is gone"
