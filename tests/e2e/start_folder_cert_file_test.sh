#!/usr/bin/env bash
# End to end: SSL_CERT_FILE given as a path relative to the folder the program is started
# from (a folder named with a blank, an ö and a 김), with the program in another folder,
# which becomes its current one. A keyword search for 熊猫, typed into the search box, goes
# over HTTPS: the local site, on its default port and logging each request, serves the
# search page, and no handshake fails for want of the site's CA.
# Usage: start_folder_cert_file_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

start_site "$source_dir" --log
[ -n "$site_pid" ] || fail "another site listens on the default port; this test needs its own log"
start_xvfb

start_folder="$work/start ö 김"
mkdir -p "$start_folder/trust" "$work/program"
cp "$ca" "$start_folder/trust/ca.pem"
cp "$program" "$work/program/memegrid"
(cd "$start_folder" && SSL_CERT_FILE=trust/ca.pem exec "$work/program/memegrid") \
    >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^main$' | head -n 1) ||
    fail "no main window appeared: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The search box lies at 185,8 (283x42) in the search panel, which lies at 6,56. On a busy
# machine a typed character can be lost on its way (xdotool maps each one to a key of its
# own for the moment), so the keyword is typed again, into an emptied box, when no search
# came of it.
search_for_panda() {
    xdotool mousemove $((X + 6 + 185 + 140)) $((Y + 56 + 8 + 21)) click 1
    sleep 0.5
    xdotool key ctrl+a BackSpace
    xdotool type --delay 50 熊猫
    xdotool key Return
}

# The site's log, after its first two lines, comes on the same pipe.
searched=""
for attempt in 1 2 3; do
    search_for_panda
    while read -r -t 10 -u "${SITE[0]}" line; do
        [[ $line == *"unknown ca"* ]] && fail "the program did not trust the site's CA: $line"
        if [[ $line == *'"GET /search?keyword=%E7%86%8A%E7%8C%AB HTTP/1.1" 200'* ]]; then
            searched=yes
            break
        fi
    done
    [ -n "$searched" ] && break
done
[ -n "$searched" ] ||
    fail "the site served no search page for 熊猫 in three tries: $(cat "$work/program.log")"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: a relative SSL_CERT_FILE names the CA in the folder the program was started from"
