# Shared by the start-up, page-turn, keyword-search and scanner benchmarks: builds their
# targets, starts the local meme site on a free port of 127.0.0.1 and, for the window
# benchmarks, an X server of their own (Xvfb). Everything started stops when the script ends.
# Sourced from the repository root; BUILD_DIR (default build) names the build folder.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:-build}
bench_pids=()
bench_tmp=$(mktemp -d)
trap 'for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$bench_tmp"' EXIT

bench_build() {
    [ -f "$BUILD_DIR/build.ninja" ] || [ -f "$BUILD_DIR/Makefile" ] ||
        cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@" >/dev/null
}

# Sets SITE_HOST (127.0.0.1:PORT) and SITE_CA (the site's test CA).
bench_start_site() {
    mkdir -p "$BUILD_DIR/bench"
    python3 site/meme_site.py --port 0 --idle-exit 300 --state-dir "$BUILD_DIR/bench/site-state" \
        >"$bench_tmp/site.out" 2>"$bench_tmp/site.err" &
    bench_pids+=($!)
    for _ in $(seq 300); do
        [ "$(wc -l <"$bench_tmp/site.out")" -ge 2 ] && break
        sleep 0.1
    done
    SITE_HOST=127.0.0.1:$(sed -n 's/^port //p' "$bench_tmp/site.out")
    SITE_CA=$(sed -n 's/^ca //p' "$bench_tmp/site.out")
    [ -n "$SITE_CA" ] || { cat "$bench_tmp/site.err" >&2; echo "the local site did not start" >&2; exit 1; }
    export SSL_CERT_FILE=$SITE_CA
}

# Starts Xvfb on a free display and exports DISPLAY.
bench_start_x() {
    exec 3>"$bench_tmp/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    bench_pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$bench_tmp/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(cat "$bench_tmp/display")
    export QT_QPA_PLATFORM=xcb
}
