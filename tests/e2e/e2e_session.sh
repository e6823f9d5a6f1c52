# Shared by the end-to-end scripts (sourced): a work folder, a private Xvfb on a free
# display, and the clean-up of every process the script started. A script records the
# processes it starts in program_pid and site_pid.
work=$(mktemp -d)
xvfb_pid=""
window_manager_pid=""
program_pid=""
site_pid=""
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    [ -z "$program_pid" ] || stop "$program_pid"
    [ -z "$site_pid" ] || stop "$site_pid"
    [ -z "$window_manager_pid" ] || stop "$window_manager_pid"
    [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Sets checker to a python3 with Pillow, which reads the screen; Debian's own interpreter
# has it (python3-pil).
find_screen_reader() {
    checker=""
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c 'import PIL.ImageGrab' 2>/dev/null; then
            checker=$candidate
            return
        fi
    done
    fail "no python3 with Pillow (python3-pil) to read the screen"
}

# Xvfb picks a free display number itself and writes it to the descriptor it is given.
start_xvfb() {
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 -u "$display_fd" display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$display"
}

# A window manager (Debian's openbox) on the Xvfb display, for tests of what a desktop does
# with the windows: moving them, giving them the focus.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    window_manager_pid=$!
    for _ in $(seq 1 40); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.25
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The local meme site on its default port (the program's built-in hosts point there),
# unless one already listens there (a demo started by scripts/run.sh serves the same
# pages); it stops by itself once left idle. Further arguments go to the site. Sets ca to
# the CA file the program trusts.
start_site() {
    local source_dir=$1 first_line="" ca_line=""
    shift
    coproc SITE { exec python3 "$source_dir/site/meme_site.py" --idle-exit 60 "$@" 2>&1; }
    site_pid=$SITE_PID
    if read -r -t 30 -u "${SITE[0]}" first_line && [[ $first_line == port* ]]; then
        read -r -t 30 -u "${SITE[0]}" ca_line || fail "the site named no CA"
        ca=${ca_line#ca }
    else
        stop "$site_pid"
        site_pid=""
        (exec 3<>/dev/tcp/127.0.0.1/18765) 2>/dev/null ||
            fail "the local meme site did not start: ${first_line:-no answer}"
        ca=$source_dir/site/.state/ca.pem
    fi
}

# A copy of the program, alone in the folder $2 ($work/program when not given), trusting
# $ca; waits until its main window is shown (the start-up, downloads included, has ended)
# and sets window, X and Y.
start_program_copy() {
    local program=$1 folder=${2:-$work/program}
    mkdir "$folder"
    cp "$program" "$folder/memegrid"
    (cd / && SSL_CERT_FILE=$ca exec "$folder/memegrid") >"$work/program.log" 2>&1 &
    program_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^main$' | head -n 1) ||
        fail "no main window appeared: $(cat "$work/program.log")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Waits up to 10 s for the clipboard to offer the target $1 and sets targets to what it
# offers (the last answer, when the target never came).
wait_for_clipboard_target() {
    targets=""
    for _ in $(seq 1 40); do
        targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
        [[ $targets == *"$1"* ]] && return 0
        sleep 0.25
    done
}

# Waits up to 10 s for a GIF favourite (a 13-digit time-stamp name) in the folder $1, sets
# saved to its path, and fails when none came.
wait_for_saved_gif() {
    saved=""
    for _ in $(seq 1 40); do
        saved=$(find "$1" -regextype posix-extended -regex '.*/[0-9]{13}\.gif' | head -n 1)
        [ -n "$saved" ] && return 0
        sleep 0.25
    done
    fail "a right click saved no favourite: $(ls "$1")"
}

# Presses at screen point $2,$3 a control that opens the modal dialog titled $1, types $4
# into the dialog as a person would, presses Return and waits up to 10 s for the dialog to
# go. The press is sent without waiting for it to end, as the dialog holds it.
answer_modal_dialog() {
    xdotool mousemove "$2" "$3" click 1 &
    local click_pid=$! dialog
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
        fail "no dialog \"$1\" appeared"
    wait "$click_pid"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.5
    xdotool type --delay 30 "$4"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 1 40); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || break
        sleep 0.25
    done
}

# Clicks at point $1,$2 of the editor panel, which lies at 6,56 in the window.
click_editor_panel() {
    xdotool mousemove $((X + 6 + $1)) $((Y + 56 + $2)) click 1
    sleep 0.4
}

# Opens the editor empty: the templates tab, then its 编辑_本地图片.
open_editor() {
    xdotool mousemove $((X + 259)) $((Y + 28)) click 1
    sleep 2
    click_editor_panel 594 496
}
