#!/usr/bin/env bash
# End to end: the program run from a folder whose name GBK cannot write (an ö and an emoji)
# keeps that name whole. Its default favourites folder is made inside it and stored in the
# settings file as it is; a left click on the search panel's first box (an animated GIF)
# writes the temporary GIF there and names it on the clipboard, and a right click saves the
# favourite there.
# Usage: folder_beyond_gbk_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

start_site "$source_dir"
start_xvfb

folder="$work/björn 🐼"
start_program_copy "$program" "$folder"
favourites=$folder/我的收藏
first_picture=$source_dir/site/pictures/01-panda.gif

[ -d "$favourites" ] || fail "no favourites folder in the program's folder: $(ls "$folder")"
# The settings file holds the folder's name in GBK, and what GBK lacks in GB18030.
stored=$(python3 -c '
import sys
for line in open(sys.argv[1], "rb").read().decode("gb18030").splitlines():
    if line.startswith("地址="):
        print(line[len("地址="):])
' "$folder/ZQ_scdz.ini")
[ "$stored" = "$favourites" ] || fail "the settings file names $stored"

# The middle of the search panel's first box (panel at 6,56 in the window, box at 2,72).
box_x=$((X + 6 + 2 + 75))
box_y=$((Y + 56 + 72 + 90))

xdotool mousemove "$box_x" "$box_y" click 1
wait_for_clipboard_target image/gif
[[ $targets == *text/uri-list* ]] || fail "a GIF copy offers no file: $targets"
[ -f "$favourites/缓存1.gif" ] || fail "no temporary file 缓存1.gif: $(ls "$favourites")"
cmp -s "$favourites/缓存1.gif" "$first_picture" || fail "缓存1.gif is not the site's first picture"
uris=$(xclip -selection clipboard -o -t text/uri-list)
# Its UTF-8 bytes percent-encoded but for the separators, letters, digits, "-" and ".".
address=$(python3 -c '
import sys
keep = lambda b: b < 128 and (chr(b).isalnum() or chr(b) in "-./")
print("file://" + "".join(chr(b) if keep(b) else "%%%02X" % b for b in sys.argv[1].encode()))
' "$favourites/缓存1.gif")
[ "${uris%$'\r'}" = "$address" ] || fail "text/uri-list is $uris, not $address"

# Lower in the box: the balloon of the copy stands above the point of the first click.
xdotool mousemove "$box_x" $((box_y + 50)) click 3
wait_for_saved_gif "$favourites"
cmp -s "$saved" "$first_picture" || fail "the favourite is not the site's first picture"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: run from a folder named with ö and an emoji, the program saves a favourite and a temporary GIF there"
