#!/usr/bin/env bash
# A page turn (eight picture downloads, the grid set and painted) against libcurl fetching
# the same eight pictures in the same process, each on a fresh connection. Usage: bench/page_turn.sh [ROUNDS]
cd "$(dirname "$0")/.."
source bench/speed_harness.sh
bench_build bench_page_turn_and_keyword_search
bench_start_site
bench_start_x
"$BUILD_DIR/bench/bench_page_turn_and_keyword_search" "$SITE_HOST" "$SITE_CA" page-turn "${1:-15}"
