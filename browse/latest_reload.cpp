#include "browse/latest_reload.h"

#include "app/frame_and_tabs.h"
#include "app/program_globals.h"
#include "app/window_names.h"
#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "browse/page_mapping.h"
#include "browse/paging_buttons.h"
#include "browse/paging_panel.h"
#include "browse/parsing/list_page_parsing.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"

void reload_latest_pictures() {
    // As the search tab's own press does, so the selected tab always names the panel shown
    // and the editor does not stay over the pictures.
    switch_tab("按钮_搜索");
    SearchPanelState& panel = globals.search_panel;
    panel.latest_list.clear();
    set_property(main_window, "搜索_搜索框", property::edit_content, Text{});
    const Text page_text = http_fetch_page(latest_list_base() + to_text(1));
    set_property(main_window, search_panel_controls.progress_bar, property::progress_position, 10);
    extract_image_urls(page_text, panel.latest_list);
    panel.page = 1;
    panel.site_page = 1;
    const PaginationMarkers markers = latest_list_pagination_markers();
    panel.total = total_pages(read_last_site_page(page_text, markers.left, markers.right),
                              latest_pages_per_site_page);
    write_page_label("搜索_页码", panel.page, panel.total);
    set_property(main_window, "搜索_统计", property::kit_label_text,
                 gbk("共找到") + to_text(static_cast<double>(panel.total) * pictures_per_page) +
                     gbk("张图片"));
    panel.search_mode = 1;
    search_show_eight(panel.latest_list, 1);
    search_update_paging_buttons();
}
