#!/usr/bin/env bash
# End to end, under a window manager: input that comes while a picture download is held for
# two seconds is delivered as it came once the load is over. Presses on picture boxes whose
# pictures change meanwhile do nothing; clicks on previous and next, each followed by a move
# to the other button, all act; a jump typed in the jump box happens; and a drag of the
# window begun and ended during the wait leaves the window where it was, its close zone live.
# Usage: held_input_test.sh <memegrid executable>
set -euo pipefail

program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/e2e_session.sh"

# The first pictures of pages 1 and 2 of the latest photos (photos 39936 and 39928, the
# site's pictures 1 and 9) come in two parts, two seconds apart.
start_site "$source_dir" --hostile drip:42000:2 --hostile-match '/uploads/photo/399(36|28)\.'
[ -n "$site_pid" ] || fail "another site listens on the default port; this test needs its own"
start_xvfb
start_window_manager
start_program_copy "$program"
favourites=$work/program/我的收藏
pictures=$source_dir/site/pictures

# Points of the search panel (at 6,56 in the window).
panel_x=$((X + 6))
panel_y=$((Y + 56))
previous=($((panel_x + 154 + 32)) $((panel_y + 480 + 16)))
next=($((panel_x + 314 + 32)) $((panel_y + 480 + 16)))
jump_box=($((panel_x + 386 + 20)) $((panel_y + 480 + 16)))
first_box=($((panel_x + 2 + 75)) $((panel_y + 72 + 90)))
second_box=($((panel_x + 160 + 75)) $((panel_y + 72 + 90)))

favourite_count() { find "$favourites" -regextype posix-extended -regex '.*/[0-9]{13}\..*' | wc -l; }

# The page shown, by the picture of its first box: a right press saves it. A press held by a
# load whose pictures replace it saves nothing, so the press is repeated until one saves.
# Page p of the latest photos shows the site's picture (8 (p - 1) mod 32) + 1 there.
check_page() {
    local page=$1 count saved
    count=$(favourite_count)
    for _ in $(seq 1 15); do
        xdotool mousemove "${first_box[@]}" click 3
        for _ in $(seq 1 8); do
            (($(favourite_count) > count)) && break 2
            sleep 0.25
        done
    done
    saved=$(find "$favourites" -regextype posix-extended -regex '.*/[0-9]{13}\..*' \
        -newer "$work/mark" | head -n 1)
    [ -n "$saved" ] || fail "no right press saved the first box's picture"
    local expected shown=""
    expected=$(printf '%02d' $(((8 * (page - 1)) % 32 + 1)))
    for picture in "$pictures"/[0-9]*.*; do
        cmp -s "$saved" "$picture" && shown=$(basename "$picture")
    done
    [[ $shown == "$expected"-* ]] ||
        fail "the first box shows ${shown:-no picture of the site}, not page $page's picture $expected"
    touch "$work/mark"
}

printf 'held' | xclip -selection clipboard 2>/dev/null
touch "$work/mark"
# Next loads page 2. While its first picture is held: three right presses on the first box
# and three left presses on the second, whose pictures page 2 replaces, then previous, next,
# previous, next, each click followed by the move to the other button.
xdotool mousemove "${next[@]}" click 1
sleep 0.2
xdotool mousemove "${first_box[@]}" click 3 click 3 click 3 \
    mousemove "${second_box[@]}" click 1 click 1 click 1 \
    mousemove "${previous[@]}" click 1 mousemove "${next[@]}" click 1 \
    mousemove "${previous[@]}" click 1 mousemove "${next[@]}" click 1 \
    mousemove "${previous[@]}"
check_page 2
(($(favourite_count) == 1)) || fail "presses held while the pictures changed saved a favourite"
[ "$(xclip -selection clipboard -o)" = held ] ||
    fail "left presses held while the pictures changed copied a picture"

# Previous loads page 1, held again. Meanwhile the window is dragged by its drag strip (at
# 352,0, 208 by 48) and let go, and 3 and Enter are typed into the jump box.
eval "$(xdotool getwindowgeometry --shell "$window")"
before="$X,$Y"
xdotool mousemove "${previous[@]}" click 1
sleep 0.2
xdotool mousemove $((X + 456)) $((Y + 24)) mousedown 1 mousemove $((X + 486)) $((Y + 44)) \
    mousemove $((X + 516)) $((Y + 64)) mouseup 1
xdotool mousemove "${jump_box[@]}" click 1 type 3
xdotool key Return
# Once the load is over, a window left in the window manager's move would follow the pointer.
sleep 3
xdotool mousemove 20 700
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "$before" ] || fail "the window moved from $before to $X,$Y after the drag had ended"
check_page 3

# The close zone of the close strip (at 560,6 in the window) is x 59-83, y 11-31 of the strip.
xdotool mousemove $((X + 560 + 70)) $((Y + 6 + 20)) click 1
for _ in $(seq 1 40); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.25
done
kill -0 "$program_pid" 2>/dev/null && fail "the close zone did not end the program after the drag"
wait "$program_pid" && status=0 || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
echo "PASS: input held by a load was delivered as it came, the drag ended, the close zone ended the program"
