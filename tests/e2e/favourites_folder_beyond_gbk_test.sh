#!/usr/bin/env bash
# End to end: a favourites folder whose name GBK cannot write (an ö and a Hangul syllable),
# chosen in the real folder chooser (its whole name typed, Return pressed), is stored in the
# settings file whole; 收藏_打开目录 asks the desktop to open that folder, a right click on a
# search box saves the favourite there, and a left click writes the GIF's temporary file there.
# Usage: favourites_folder_beyond_gbk_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

start_site "$source_dir"
start_xvfb

chosen="$work/收藏 björn 김"
mkdir "$chosen"
first_picture=$source_dir/site/pictures/01-panda.gif

# The desktop's URL handler, as the program finds it on the PATH: it notes the address.
mkdir "$work/desktop"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened" >"$work/desktop/xdg-open"
chmod +x "$work/desktop/xdg-open"
export PATH="$work/desktop:$PATH"

start_program_copy "$program"

xdotool mousemove $((X + 316)) $((Y + 28)) click 1  # the favourites tab
sleep 1
# 收藏_更改目录, at 394,64 in the panel at 6,56.
answer_modal_dialog 请选择收藏目录 $((X + 6 + 394 + 75)) $((Y + 56 + 64 + 24)) "$chosen"

# The settings file holds the name in GBK, and what GBK lacks in GB18030.
stored=$(python3 -c '
import sys
for line in open(sys.argv[1], "rb").read().decode("gb18030").splitlines():
    if line.startswith("地址="):
        print(line[len("地址="):])
' "$work/program/ZQ_scdz.ini")
[ "$stored" = "$chosen" ] || fail "the settings file names $stored, not $chosen"

# 收藏_打开目录, at 98,64 in the panel.
xdotool mousemove $((X + 6 + 98 + 75)) $((Y + 56 + 64 + 24)) click 1
for _ in $(seq 1 40); do
    [ -s "$work/opened" ] && break
    sleep 0.25
done
[ -s "$work/opened" ] || fail "the desktop was not asked to open the favourites folder"
opened=$(python3 -c '
import sys, urllib.parse
address = open(sys.argv[1], encoding="utf-8").read().strip()
assert address.startswith("file://"), address
print(urllib.parse.unquote(address[len("file://"):]))
' "$work/opened")
[ "$opened" = "$chosen" ] || fail "the desktop was asked to open $opened, not $chosen"

xdotool mousemove $((X + 145)) $((Y + 28)) click 1  # the search tab
sleep 1
# The middle of the search panel's first box (panel at 6,56 in the window, box at 2,72).
box_x=$((X + 6 + 2 + 75))
box_y=$((Y + 56 + 72 + 90))
xdotool mousemove "$box_x" "$box_y" click 3
wait_for_saved_gif "$chosen"
cmp -s "$saved" "$first_picture" || fail "the favourite is not the site's first picture"

# A left click copies the GIF through its temporary file, written there and named whole.
xdotool mousemove "$box_x" $((box_y + 50)) click 1
wait_for_clipboard_target text/uri-list
[[ $targets == *text/uri-list* ]] || fail "a GIF copy offers no file: $targets"
cmp -s "$chosen/缓存1.gif" "$first_picture" || fail "no temporary 缓存1.gif: $(ls "$chosen")"
named=$(xclip -selection clipboard -o -t text/uri-list | python3 -c '
import sys, urllib.parse
print(urllib.parse.unquote(sys.stdin.read().strip()[len("file://"):]))
')
[ "$named" = "$chosen/缓存1.gif" ] || fail "text/uri-list names $named"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: a favourites folder named with ö and 김, chosen in the folder chooser, is stored, opened and written whole"
