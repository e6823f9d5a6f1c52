#!/usr/bin/env bash
# End to end: the local meme site on its default port (the program's built-in hosts point
# there), and a copy of the program, alone in an empty folder, under its own Xvfb. Once its
# main window appears, the eight boxes of the search panel show the first eight pictures the
# site lists, in order (each picture is drawn on a colour of its own, which the screen
# shows), the settings file and the favourites folder exist, and the program still runs.
# Usage: startup_pictures_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

find_screen_reader

start_site "$source_dir"
start_xvfb

start_program_copy "$program"

# Box i of the search panel (the panel lies at 6,56 in the window, the boxes at 2,72 and
# 2,272 in the panel, 150x180, four to a row) must show pool picture i: the most common
# saturated colour in the box has that picture's hue. The screen is read a few times, as
# the window may still be painting.
result=""
for _ in $(seq 1 20); do
    if result=$("$checker" - "$source_dir/site" "$DISPLAY" "$X" "$Y" <<'EOF'
import colorsys
import sys

from PIL import ImageGrab

sys.path.insert(0, sys.argv[1])
from pool import POOL  # noqa: E402

display, window_x, window_y = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
screen = ImageGrab.grab(xdisplay=display).convert("RGB")
box_places = [(2, 72), (160, 72), (322, 72), (482, 72), (2, 272), (160, 272), (320, 272), (480, 272)]
wrong = []
for number, (left, top) in enumerate(box_places, start=1):
    x, y = window_x + 6 + left, window_y + 56 + top
    counts = {}
    for red, green, blue in screen.crop((x, y, x + 150, y + 180)).getdata():
        hue, saturation, value = colorsys.rgb_to_hsv(red / 255, green / 255, blue / 255)
        if saturation > 0.3 and value > 0.5:
            key = round(hue * 360)
            counts[key] = counts.get(key, 0) + 1
    expected = round(colorsys.rgb_to_hsv(*[c / 255 for c in POOL[number - 1].colour])[0] * 360)
    shown = max(counts, key=counts.get) if counts else None
    if shown is None or min(abs(shown - expected), 360 - abs(shown - expected)) > 4:
        wrong.append(f"box {number} shows hue {shown}, picture {number} has {expected}")
print("; ".join(wrong))
sys.exit(1 if wrong else 0)
EOF
    ); then
        break
    fi
    sleep 0.5
done
[ -z "$result" ] || fail "the search panel does not show the site's first pictures: $result"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
[ -f "$work/program/ZQ_scdz.ini" ] || fail "no settings file next to the program"
[ -d "$work/program/我的收藏" ] || fail "no favourites folder next to the program"
echo "PASS: the program shows the site's first eight pictures"
