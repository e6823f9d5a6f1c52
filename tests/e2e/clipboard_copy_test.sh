#!/usr/bin/env bash
# End to end: the program against the local meme site on its default port, under its own
# Xvfb. A left click on the first box of the search panel (the site's first picture, an
# animated GIF) puts the GIF on the X11 clipboard as its temporary file and its own bytes,
# with no still picture; a right click saves the same bytes into the favourites folder.
# A left click on the second box, a PNG, offers it as PNG and BMP files.
# Usage: clipboard_copy_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

start_site "$source_dir"
start_xvfb

start_program_copy "$program"
favourites=$work/program/我的收藏
first_picture=$source_dir/site/pictures/01-panda.gif

# The middle of the search panel's first box (panel at 6,56 in the window, box at 2,72).
box_x=$((X + 6 + 2 + 75))
box_y=$((Y + 56 + 72 + 90))

xdotool mousemove "$box_x" "$box_y" click 1
wait_for_clipboard_target image/gif
for target in text/html text/uri-list x-special/gnome-copied-files image/gif; do
    grep -qx "$target" <<<"$targets" || fail "the clipboard offers no $target: $targets"
done
if grep -q '^image/png$\|^image/bmp$' <<<"$targets"; then
    fail "a GIF copy offers a still picture: $targets"
fi
xclip -selection clipboard -o -t image/gif >"$work/pasted.gif"
cmp -s "$work/pasted.gif" "$first_picture" || fail "image/gif is not the site's first picture"
[ -f "$favourites/缓存1.gif" ] || fail "no temporary file 缓存1.gif in the favourites folder"
cmp -s "$favourites/缓存1.gif" "$first_picture" || fail "缓存1.gif is not the site's first picture"
uris=$(xclip -selection clipboard -o -t text/uri-list)
[[ $uris == file://*/%E7%BC%93%E5%AD%981.gif* ]] || fail "text/uri-list is $uris"

# Lower in the box: the balloon of the copy stands above the point of the first click.
xdotool mousemove "$box_x" $((box_y + 50)) click 3
wait_for_saved_gif "$favourites"
cmp -s "$saved" "$first_picture" || fail "the favourite is not the site's first picture"

# The second box holds a PNG: it goes as a bitmap, offered as PNG and BMP files.
xdotool mousemove $((box_x + 158)) "$box_y" click 1
for _ in $(seq 1 40); do
    targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
    [[ $targets == *image/png* ]] && break
    sleep 0.25
done
grep -qx image/bmp <<<"$targets" || fail "a bitmap copy offers no image/bmp: $targets"
[ "$(xclip -selection clipboard -o -t image/png | head -c 8 | od -An -tx1 | tr -d ' ')" = \
    89504e470d0a1a0a ] || fail "image/png holds no PNG file"
[ "$(xclip -selection clipboard -o -t image/bmp | head -c 2)" = BM ] ||
    fail "image/bmp holds no BMP file"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "PASS: left clicks copy a GIF and a PNG to the clipboard, a right click saves the GIF"
