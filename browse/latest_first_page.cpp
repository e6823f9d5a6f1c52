/*
 * Reads a fetched first page of the latest-photos list into the search panel's globals: the
 * picture list, page and site page 1, the page total from its pagination block, both labels and
 * search mode 1.
 */
#include "browse/latest_first_page.h"

#include "browse/page_mapping.h"
#include "browse/paging_panel.h"
#include "browse/panel_controls.h"
#include "browse/parsing/list_page_parsing.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

void take_latest_first_page(const Text& page_text) {
    SearchPanelState& panel = globals.search_panel;
    extract_image_urls(page_text, panel.latest_list);
    panel.page = 1;
    panel.site_page = 1;
    const PaginationMarkers markers = latest_list_pagination_markers();
    // With a last site page of 50 and K = 8, the total is (50 - 1) * 8 = 392 pages, and the count
    // label then reads 392 * 8 = 3136 pictures.
    panel.total = total_pages(read_last_site_page(page_text, markers.left, markers.right),
                              latest_pages_per_site_page);
    write_page_label("搜索_页码", panel.page, panel.total);
    set_property(main_window, "搜索_统计", property::kit_label_text,
                 gbk("共找到") + to_text(static_cast<double>(panel.total) * pictures_per_page) +
                     gbk("张图片"));
    panel.search_mode = 1;
}
