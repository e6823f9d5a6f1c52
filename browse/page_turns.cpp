#include "browse/page_turns.h"

#include "browse/page_mapping.h"
#include "program/window_names.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

namespace {

void set_disabled(std::string_view button, int flag) {
    set_property(main_window, button, property::button_disabled, flag);
}

bool load_finished(const PagingPanel& panel) {
    return property_int(main_window, panel.controls.progress_bar, property::progress_position) ==
           100;
}

// The new page of the turn; a turn across a site-page boundary loads that site page first.
int turn(const PagingPanel& panel, PageTurn kind) {
    const int k = panel.pages_per_site_page;
    const int p = panel.page;
    int new_page = 1;
    switch (kind) {
        case PageTurn::next:
            new_page = p + 1;
            // p is the last page of its site page.
            if (p % k == 0) load_site_page(panel, panel.site_page + 1);
            break;
        case PageTurn::previous:
            new_page = p - 1;
            // p is the first page of its site page.
            if (p % k == 1) load_site_page(panel, panel.site_page - 1);
            break;
        case PageTurn::first:
            load_site_page(panel, 1);
            break;
    }
    if (panel.loading_shown_after_fetch) show_loading(panel);
    panel.show_eight(panel.list, first_entry_of(new_page, k));
    return new_page;
}

}  // namespace

void turn_page(const PagingPanel& panel, std::string_view own_button, PageTurn kind,
               bool waits_for_finished_load) {
    set_disabled(own_button, 1);
    if (!waits_for_finished_load || load_finished(panel)) {
        if (!panel.loading_shown_after_fetch) show_loading(panel);
        panel.page = turn(panel, kind);
        write_page_label(panel.page_label, panel.page, panel.total);
    }
    set_disabled(own_button, 0);
    panel.update_paging_buttons();
}
