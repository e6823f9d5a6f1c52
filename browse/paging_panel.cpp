/*
 * Binds each grid panel's globals and constants into a PagingPanel whose list, page and site_page
 * are references, so the turn and jump routines that receive it update the panel's own state. It
 * also holds the steps those routines share: starting the load indicator, fetching one site page
 * into the list, and writing the page label.
 */
#include "browse/paging_panel.h"

#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "browse/page_mapping.h"
#include "browse/paging_buttons.h"
#include "browse/parsing/list_page_parsing.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"

PagingPanel search_paging_panel() {
    SearchPanelState& state = globals.search_panel;
    // The search panel serves two lists. Mode 1 pages the latest list with K = 8 over the
    // latest-photos base, and any other mode pages the search results with K = 9 over the stored
    // more-results address.
    const bool latest = state.search_mode == 1;
    return {
        search_panel_controls,
        "搜索_页码",
        latest ? latest_pages_per_site_page : search_pages_per_site_page,
        latest ? latest_list_base() : state.more_results_address,
        latest ? state.latest_list : state.search_list,
        state.page,
        state.site_page,
        state.total,
        search_show_eight,
        search_update_paging_buttons,
        false,
    };
}

PagingPanel sets_paging_panel() {
    PanelState& state = globals.sets_panel;
    return {
        sets_panel_controls,
        "套图_页码",
        sets_pages_per_site_page,
        sets_list_base(),
        state.picture_list,
        state.page,
        state.site_page,
        state.total,
        sets_show_eight,
        sets_update_paging_buttons,
        true,
    };
}

PagingPanel templates_paging_panel() {
    PanelState& state = globals.templates_panel;
    return {
        templates_panel_controls,
        "编辑_页码",
        templates_pages_per_site_page,
        templates_list_base(),
        state.picture_list,
        state.page,
        state.site_page,
        state.total,
        templates_show_eight,
        templates_update_paging_buttons,
        false,
    };
}

void show_loading(const PagingPanel& panel) {
    set_property(main_window, panel.controls.status_label, property::kit_label_text,
                 gbk("载入中."));
    set_property(main_window, panel.controls.progress_bar, property::progress_position, 10);
}

void load_site_page(const PagingPanel& panel, int number) {
    // Clearing first matters because extract_image_urls leaves the list untouched when the page
    // has no qualifying picture, which would otherwise keep the previous site page's addresses.
    panel.list.clear();
    panel.site_page = number;
    const Text page_text = http_fetch_page(panel.site_page_base + to_text(number));
    extract_image_urls(page_text, panel.list);
}

void write_page_label(std::string_view label, int page, int total) {
    set_property(main_window, label, property::kit_label_text,
                 to_text(page) + gbk("/") + to_text(total));
}
