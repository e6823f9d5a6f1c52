#include "browse/keyword_search.h"

#include <utility>

#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "browse/paging_buttons.h"
#include "browse/paging_panel.h"
#include "browse/parsing/list_page_parsing.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/text_ops.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"
#include "web/marker_cutters.h"

namespace {

constexpr int least_results = 8;
constexpr std::string_view search_box = "搜索_搜索框";

Text search_box_text() {
    return property_text(main_window, search_box, property::edit_content);
}

// Shows the first page of a prefix's results: the plain search page is site page 1. The page
// goes once its addresses are read, so that a large one is not held while the pictures are
// downloaded.
void show_results(const Text& prefix, Text search_page, int count) {
    SearchPanelState& panel = globals.search_panel;
    panel.search_list.clear();
    extract_image_urls(search_page, panel.search_list);
    search_page = Text();
    panel.more_results_address = more_results_base(prefix);
    set_property(main_window, "搜索_统计", property::kit_label_text,
                 gbk("共搜索到") + to_text(count) + gbk("张"));
    panel.total = count / least_results;
    panel.page = 1;
    write_page_label("搜索_页码", panel.page, panel.total);
    panel.site_page = 1;
    search_show_eight(panel.search_list, 1);
}

}  // namespace

int search_result_count(const Text& search_page) {
    return truncate_to_int(
        to_double(text_between(search_page, gbk("查看更多 <span>（"), gbk("条）</span>"))));
}

void run_keyword_search() {
    SearchPanelState& panel = globals.search_panel;
    const int mode_before = panel.search_mode;
    panel.search_mode = 2;
    set_property(main_window, search_panel_controls.jump_box, property::edit_content, Text{});
    set_property(main_window, search_panel_controls.progress_bar, property::progress_position, 10);
    set_property(main_window, search_panel_controls.status_label, property::kit_label_text,
                 gbk("载入中."));

    // One byte shorter a pass, not one character: a prefix may end in half a character.
    // The box is read anew each pass, since it can change while a page is fetched.
    const int passes = static_cast<int>(search_box_text().size());
    int count = 0;
    for (int i = 1; i <= passes; ++i) {
        const Text keyword = search_box_text();
        const Text prefix = text_left(keyword, static_cast<int>(keyword.size()) - i + 1);
        panel.keyword_prefix = prefix;
        Text search_page = http_fetch_page(search_page_address(prefix));
        count = search_result_count(search_page);
        if (count >= least_results) {
            show_results(prefix, std::move(search_page), count);
            break;
        }
    }
    if (count < least_results) {
        message_box(gbk("没有搜索到内容，换个关键词试试吧"));
        // The earlier listing stays on show: it keeps its mode, and its load is over, so its
        // paging buttons go on working.
        panel.search_mode = mode_before;
        set_property(main_window, search_panel_controls.progress_bar, property::progress_position,
                     100);
        set_property(main_window, search_panel_controls.status_label, property::kit_label_text,
                     gbk("完毕"));
    }
    search_update_paging_buttons();
}
