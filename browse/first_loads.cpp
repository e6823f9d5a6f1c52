#include "browse/first_loads.h"

#include "browse/page_mapping.h"
#include "browse/paging_buttons.h"
#include "browse/paging_panel.h"
#include "browse/parsing/list_page_parsing.h"
#include "program/program_globals.h"
#include "program/tab_switching.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"

namespace {

constexpr int not_loaded = 1;
constexpr int loaded = 2;
// The templates list is not paged by the site's pagination: 528 pictures, 66 pages.
constexpr int templates_total = 66;

// Site page 1 into the panel's list, shown from its first entry; the pictures come before
// the total and the page label. Returns the last site page that the page's pagination block
// between `markers` names (0 without markers): it is read before the pictures are
// downloaded, so that a large page is not held meanwhile.
double load_first_page(const PagingPanel& panel, const PaginationMarkers* markers) {
    double last_site_page = 0;
    {
        const Text page_text = http_fetch_page(panel.site_page_base + to_text(1));
        extract_image_urls(page_text, panel.list);
        if (markers) last_site_page = read_last_site_page(page_text, markers->left, markers->right);
    }
    set_property(main_window, panel.controls.progress_bar, property::progress_position, 10);
    panel.show_eight(panel.list, 1);
    panel.page = 1;
    panel.site_page = 1;
    return last_site_page;
}

}  // namespace

void press_sets_tab() {
    switch_tab("按钮_套图");
    PanelState& state = globals.sets_panel;
    if (state.first_load != not_loaded) return;
    const PaginationMarkers markers = article_list_pagination_markers();
    state.total =
        total_pages(load_first_page(sets_paging_panel(), &markers), sets_pages_per_site_page);
    write_page_label("套图_页码", state.page, state.total);
    sets_update_paging_buttons();
    state.first_load = loaded;
}

void press_templates_tab() {
    switch_tab("按钮_编辑");
    PanelState& state = globals.templates_panel;
    if (state.first_load != not_loaded) return;
    load_first_page(templates_paging_panel(), nullptr);
    state.total = templates_total;
    write_page_label("编辑_页码", state.page, state.total);
    set_property(main_window, "编辑_统计", property::kit_label_text, gbk("共有528张"));
    templates_update_paging_buttons();
    state.first_load = loaded;
}
