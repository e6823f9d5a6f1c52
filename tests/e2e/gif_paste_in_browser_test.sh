#!/usr/bin/env bash
# End to end: a GIF copied by the program and pasted into a web chat page keeps the picture
# a local file. The program runs against the local meme site under its own Xvfb; a left
# click on the search panel's first box (an animated GIF) puts it on the clipboard. Chromium
# shows a page with an editable box, served from 127.0.0.1 (tests/e2e/paste_page.py), and
# ctrl+v pastes the copy there. The pasted image must name the temporary file by its
# file:// address, and the page's own site must never be asked for the picture.
# Usage: gif_paste_in_browser_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

browser=$(command -v chromium || true)
[ -n "$browser" ] || fail "no chromium (Debian's package chromium) to paste into"

start_site "$source_dir"
start_xvfb
start_program_copy "$program"

# The middle of the search panel's first box (panel at 6,56 in the window, box at 2,72).
xdotool mousemove $((X + 6 + 2 + 75)) $((Y + 56 + 72 + 90)) click 1
wait_for_clipboard_target text/html
[[ $targets == *text/html* ]] || fail "the GIF copy offers no text/html: $targets"

page_pid=""
browser_pid=""
cleanup_browser() {
    [ -z "$browser_pid" ] || stop "$browser_pid"
    [ -z "$page_pid" ] || stop "$page_pid"
    cleanup
}
trap cleanup_browser EXIT

coproc PAGE { exec python3 "$source_dir/tests/e2e/paste_page.py" --idle-exit 60 2>&1; }
page_pid=$PAGE_PID
exec {page_out}<&"${PAGE[0]}"
: >"$work/page.log"
# Reads the page server's lines into page.log until one starts with the word given.
wait_for_page() {
    local line
    while read -r -t "$2" -u "$page_out" line; do
        echo "$line" >>"$work/page.log"
        if [[ $line == "$1"* ]]; then
            page_line=$line
            return 0
        fi
    done
    return 1
}
wait_for_page port 20 || fail "the page server did not start: $(cat "$work/page.log")"
port=${page_line#port }

"$browser" --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --no-default-browser-check \
    --password-store=basic --disable-dev-shm-usage --user-data-dir="$work/browser" \
    --window-position=0,0 --window-size=500,400 --app="http://127.0.0.1:$port/" \
    >"$work/browser.log" 2>&1 &
browser_pid=$!
wait_for_page ready 40 || fail "the chat page did not load: $(tail -n 20 "$work/browser.log")"

# The editable box fills the page: a click there gives it the keyboard.
page_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^chat$' | head -n 1) ||
    fail "no browser window"
eval "$(xdotool getwindowgeometry --shell "$page_window" | sed 's/^/PAGE_/')"
xdotool mousemove $((PAGE_X + 250)) $((PAGE_Y + 200)) click 1
xdotool windowfocus --sync "$page_window" key --clearmodifiers ctrl+v
wait_for_page pasted 20 || fail "nothing was pasted: $(cat "$work/page.log")"
html=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1]))' "${page_line#pasted }")
# Give the browser time to ask the site for the picture, as it did for a bare path.
wait_for_page request 2 || true

grep -q '^request .*\.gif' "$work/page.log" &&
    fail "the browser asked the page's site for the picture: $(cat "$work/page.log")"
src=$(grep -o 'src="[^"]*"' <<<"$html" | head -n 1)
[[ $src == src=\"file:///*/%E7%BC%93%E5%AD%981.gif\" ]] ||
    fail "the pasted image's src is not the file's address: $html"
echo "PASS: the pasted GIF names its file by $src and the page's site was not asked"
