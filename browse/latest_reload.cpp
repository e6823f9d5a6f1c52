#include "browse/latest_reload.h"

#include "browse/grid_fill.h"
#include "browse/latest_first_page.h"
#include "browse/list_page_addresses.h"
#include "browse/paging_buttons.h"
#include "browse/panel_controls.h"
#include "program/program_globals.h"
#include "program/tab_switching.h"
#include "program/window_names.h"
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
    {
        // The page goes before the pictures are downloaded, so a large one is not held meanwhile.
        const Text page_text = http_fetch_page(latest_list_base() + to_text(1));
        set_property(main_window, search_panel_controls.progress_bar, property::progress_position,
                     10);
        take_latest_first_page(page_text);
    }
    search_show_eight(panel.latest_list, 1);
    search_update_paging_buttons();
}
