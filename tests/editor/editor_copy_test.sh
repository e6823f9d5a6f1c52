#!/usr/bin/env bash
# End to end: the program under its own Xvfb against the local meme site on its default
# port. The editor is opened empty from the templates panel, a text is typed with real keys,
# given the red swatch, placed by a click on the picture and baked in; done then puts the
# picture box's area on the X11 clipboard as a bitmap holding the whole red text.
# Usage: editor_copy_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/e2e/e2e_session.sh"

start_site "$source_dir"
start_xvfb

start_program_copy "$program"

open_editor
click_editor_panel 470 188   # the edit box
xdotool type --delay 50 "hello"
click_editor_panel 412 364   # 字体7: 幼圆, red
click_editor_panel 60 150    # the picture: the text starts here
click_editor_panel 78 440    # 本地编辑_新建文字
click_editor_panel 190 440   # 本地编辑_完成

wait_for_clipboard_target image/bmp
grep -qx image/png <<<"$targets" || fail "done offers no image/png: $targets"
xclip -selection clipboard -o -t image/bmp >"$work/copied.bmp"

# The copy is the picture box's 280x304 area, and the red text is in it.
python3 - "$work/copied.bmp" <<'PY' || fail "the copied bitmap is not the edited picture"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM", "no BMP"
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert (width, abs(height)) == (280, 304), (width, height)
step = bits // 8
row = (width * step + 3) & ~3
red = 0
for y in range(abs(height)):
    for x in range(width):
        b, g, r = data[offset + y * row + x * step:offset + y * row + x * step + 3]
        red += r > 180 and g < 90 and b < 90
assert red > 150, f"{red} red pixels"
PY

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: the editor's done copies the picture with its baked red text as a bitmap"
