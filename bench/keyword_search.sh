#!/usr/bin/env bash
# A keyword search that shortens 熊猫宝宝 to 熊猫 (five HTTPS search pages, then eight
# pictures) against one curl process fetching the same thirteen addresses, each on a fresh
# connection. Usage: bench/keyword_search.sh [ROUNDS]
cd "$(dirname "$0")/.."
source bench/speed_harness.sh
bench_build bench_page_turn_and_keyword_search
bench_start_site
bench_start_x
"$BUILD_DIR/bench/bench_page_turn_and_keyword_search" "$SITE_HOST" "$SITE_CA" keyword-search "${1:-7}"
