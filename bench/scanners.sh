#!/usr/bin/env bash
# The marker cutters and the list-page parsing on the site's latest list and a search page
# (as GBK, the way the program holds them) against a plain std::string::find loop giving the
# same items. Usage: bench/scanners.sh
cd "$(dirname "$0")/.."
source bench/speed_harness.sh
bench_build bench_scanners
bench_start_site
curl -sf "http://$SITE_HOST/photo/list/?page=1" | iconv -f utf-8 -t gbk >"$bench_tmp/latest_list.html"
curl -sf --cacert "$SITE_CA" "https://$SITE_HOST/search?keyword=%E8%A1%A8%E6%83%85" | iconv -f utf-8 -t gbk \
    >"$bench_tmp/search_page.html"
"$BUILD_DIR/bench_scanners" "$bench_tmp/latest_list.html" "$bench_tmp/search_page.html"
