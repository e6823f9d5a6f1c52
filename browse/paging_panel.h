// One grid panel as paging and jumps see it: its state, its constants and its routines,
// so that the turns and the jump are written once for the three panels.
#pragma once

#include <string_view>

#include "browse/panel_controls.h"
#include "runtime/text.h"
#include "runtime/text_list.h"

struct PagingPanel {
    const GridPanelControls& controls;
    std::string_view page_label;
    int pages_per_site_page;  // K
    Text site_page_base;      // site page s is this address followed by s
    TextList& list;           // the addresses of site page `site_page`
    int& page;
    int& site_page;
    int total;
    void (*show_eight)(const TextList& list, int start);
    void (*update_paging_buttons)();
    // The sets panel shows "载入中." only once its list page has arrived, just before the
    // grid fill; the others as soon as the load begins.
    bool loading_shown_after_fetch;
};

// The search panel in its current mode: the latest pictures in mode 1, the keyword
// search's results in every other mode.
PagingPanel search_paging_panel();
PagingPanel sets_paging_panel();
PagingPanel templates_paging_panel();

// The load indicator's start: status "载入中." and progress 10.
void show_loading(const PagingPanel& panel);
// Empties the list, makes `number` the panel's site page and reads that site page's picture
// addresses into the list (which stays empty when the page cannot be read).
void load_site_page(const PagingPanel& panel, int number);
// The page label: page "/" total.
void write_page_label(std::string_view label, int page, int total);
