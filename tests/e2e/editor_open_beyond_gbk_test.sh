#!/usr/bin/env bash
# End to end: the editor opens a picture from a folder whose name GBK cannot write (an ö and
# a Hangul syllable). The file is chosen in the real open-file dialog, its whole name typed
# and Return pressed; the editor's box then shows the picture, and done puts it on the X11
# clipboard as a bitmap.
# Usage: editor_open_beyond_gbk_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

find_screen_reader
start_site "$source_dir"
start_xvfb

# 200x100: the left half magenta, the right half green, so that the box shows whether the
# picture is there, whole and the right way round.
folder="$work/björn 김"
mkdir "$folder"
picture=$folder/p.png
"$checker" - "$picture" <<'PYTHON'
import sys

from PIL import Image

image = Image.new("RGB", (200, 100), (220, 30, 160))
image.paste((30, 190, 80), (100, 0, 200, 100))
image.save(sys.argv[1])
PYTHON

start_program_copy "$program"

open_editor
answer_modal_dialog 打开一张图片 $((X + 6 + 322)) $((Y + 56 + 40)) "$picture"  # 本地编辑_打开文件
sleep 0.5

# The box (at 34,96 in the panel) takes 280x140 for a 200x100 picture and shows it stretched.
box_left=$((X + 6 + 34))
box_top=$((Y + 56 + 96))
"$checker" - "$DISPLAY" "$box_left" "$box_top" <<'PYTHON' || fail "the editor's box does not show the picture"
import sys

from PIL import ImageGrab

display, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screen = ImageGrab.grab(xdisplay=display).convert("RGB")


def near(colour, wanted):
    return all(abs(a - b) <= 12 for a, b in zip(colour, wanted))


points = {(left + 70, top + 70): (220, 30, 160), (left + 210, top + 70): (30, 190, 80),
          (left + 5, top + 5): (220, 30, 160), (left + 274, top + 134): (30, 190, 80)}
wrong = [(point, screen.getpixel(point)) for point, wanted in points.items()
         if not near(screen.getpixel(point), wanted)]
assert not wrong, wrong
PYTHON

click_editor_panel 190 440  # 本地编辑_完成
wait_for_clipboard_target image/bmp
grep -qx image/bmp <<<"$targets" || fail "done offers no image/bmp: $targets"
xclip -selection clipboard -o -t image/bmp >"$work/copied.bmp"

# The copy is the box's 280x140 area: the picture's two halves stretched over it.
"$checker" - "$work/copied.bmp" <<'PYTHON' || fail "the copied bitmap is not the opened picture"
import sys

from PIL import Image

copied = Image.open(sys.argv[1]).convert("RGB")
assert copied.size == (280, 140), copied.size
for point, wanted in {(70, 70): (220, 30, 160), (210, 70): (30, 190, 80)}.items():
    colour = copied.getpixel(point)
    assert all(abs(a - b) <= 12 for a, b in zip(colour, wanted)), (point, colour)
PYTHON

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: the editor opens a picture chosen in the dialog from a folder named with ö and 김, shows it and copies it"
