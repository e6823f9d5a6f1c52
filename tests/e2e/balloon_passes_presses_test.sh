#!/usr/bin/env bash
# End to end, under an X server without a compositing manager: the balloon that a press on
# a picture shows at the pointer lets the next press through to the picture, and it shows
# as its bubble, with no black rectangle around it. Two left presses 300 ms apart on the
# first box (a GIF) write 缓存1.gif and 缓存2.gif; two right presses save two favourites.
# Two right presses 20 ms apart, a double-click, save two more, each the whole picture; a
# left double-click copies once.
# A folder chooser that opens and closes leaves nothing in the user's configuration folder,
# where the toolkit's file dialogs would keep their history.
# Usage: balloon_passes_presses_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

find_screen_reader
start_site "$source_dir"
start_xvfb
export XDG_CONFIG_HOME=$work/config HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

start_program_copy "$program"
favourites=$work/program/我的收藏
first_picture=$source_dir/site/pictures/01-panda.gif

# Waits until the command succeeds, for up to ten seconds.
wait_for() {
    for _ in $(seq 1 40); do
        "$@" && return 0
        sleep 0.25
    done
    return 1
}

# The middle of the search panel's first box (panel at 6,56 in the window, box at 2,72).
box_x=$((X + 6 + 2 + 75))
box_y=$((Y + 56 + 72 + 90))

xdotool mousemove "$box_x" "$box_y" click 1 sleep 0.3 click 1
wait_for test -f "$favourites/缓存2.gif" ||
    fail "the second left press wrote no 缓存2.gif: $(ls "$favourites")"
for file in 缓存1.gif 缓存2.gif; do
    cmp -s "$favourites/$file" "$first_picture" || fail "$file is not the site's first picture"
done

count_favourites() {
    find "$favourites" -regextype posix-extended -regex '.*/[0-9]{13}\.gif' | wc -l
}
favourites_are() { [ "$(count_favourites)" -eq "$1" ]; }
xdotool click 3 sleep 0.3 click 3
wait_for favourites_are 2 ||
    fail "two right presses saved $(count_favourites) favourites: $(ls "$favourites")"

# Well within the double-click time, and past it from the presses above.
sleep 0.5
xdotool click --repeat 2 --delay 20 3
wait_for favourites_are 4 ||
    fail "a right double-click saved $(($(count_favourites) - 2)) favourites: $(ls "$favourites")"
while read -r saved; do
    cmp -s "$saved" "$first_picture" || fail "$saved is not the site's first picture"
done < <(find "$favourites" -regextype posix-extended -regex '.*/[0-9]{13}\.gif')
xdotool click --repeat 2 --delay 20 1
wait_for test -f "$favourites/缓存3.gif" ||
    fail "a left double-click copied nothing: $(ls "$favourites")"
sleep 1  # time for a second copy, which must not come
[ ! -e "$favourites/缓存4.gif" ] || fail "a left double-click copied twice"

# The second box holds a still picture. Left of the balloon's tail and below its face the
# balloon's window has no bubble: while the balloon shows, the screen there must show the
# picture as before. The screen is read every tenth of a second while the balloon shows.
point_x=$((box_x + 158))
point_y=$box_y
xdotool mousemove "$point_x" "$point_y"
sleep 4  # the balloons of the presses above have gone
result=$("$checker" - "$DISPLAY" "$point_x" "$point_y" <<'PYTHON'
import subprocess
import sys
import time

from PIL import ImageGrab

display, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
face, beside_tail = (x + 2, y - 15), (x - 14, y - 2)


def screen():
    return ImageGrab.grab(xdisplay=display).convert("RGB")


before = screen().getpixel(beside_tail)
subprocess.run(["xdotool", "click", "3"], check=True)
faces, wrong = 0, []
for _ in range(25):
    time.sleep(0.1)
    shown = screen()
    red, green, blue = shown.getpixel(face)
    if red > 200 and green > 200 and blue > 150:
        faces += 1
        if shown.getpixel(beside_tail) != before:
            wrong.append(shown.getpixel(beside_tail))
if not faces:
    print("no balloon face showed above the pointer")
elif wrong:
    print(f"beside the balloon's tail the screen showed {wrong[0]} instead of {before}")
PYTHON
)
[ -z "$result" ] || fail "$result"

# The favourites panel's change-folder button opens the folder chooser; Escape closes it.
xdotool mousemove $((X + 288 + 28)) $((Y + 6 + 22)) click 1
sleep 0.5
xdotool mousemove $((X + 6 + 394 + 75)) $((Y + 56 + 64 + 24)) click 1
sleep 2
xdotool key Escape
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
mkdir -p "$HOME/.config"
left=$(find "$XDG_CONFIG_HOME" "$HOME/.config" -mindepth 1 | head -n 5)
[ -z "$left" ] || fail "the program wrote into the user's configuration folder: $left"
echo "PASS: presses reach the pictures through the balloon, which shows only its bubble"
