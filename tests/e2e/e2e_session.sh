# Shared by the end-to-end scripts (sourced): a work folder, a private Xvfb on a free
# display, and the clean-up of every process the script started. A script records the
# processes it starts in program_pid and site_pid.
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
site_pid=""
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    [ -z "$program_pid" ] || stop "$program_pid"
    [ -z "$site_pid" ] || stop "$site_pid"
    [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Xvfb picks a free display number itself and writes it to the descriptor it is given.
start_xvfb() {
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 -u "$display_fd" display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$display"
}
