/*
 * Binds the status row's update label and group picture, the update window's creation and button,
 * the favourites card's pointer moves and the tip window's events to their handlers.
 */
#include "app/status_row_handlers.h"

#include "app/status_row_addresses.h"
#include "app/tip_window.h"
#include "app/update_window.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/user_services.h"
#include "runtime/window.h"

namespace {

void open_group_link(const EventArgs&) {
    // The group key is the one read from the announcement at start-up.
    shell_open(group_join_address(globals.group_key));
}

}  // namespace

void bind_status_row_handlers() {
    bind_handler(main_window, "标签_更新状态", Event::left_button_down,
                 open_update_window_from_status_row);
    bind_handler(main_window, "图片框_加入qq群", Event::left_button_down, open_group_link);
    bind_handler(update_window, {}, Event::created, fill_update_window);
    bind_handler(update_window, "超级按钮_更新", Event::click, on_update_button_click);

    bind_handler(main_window, "收藏_打赏图片框", Event::mouse_move, on_favourites_card_mouse_move);
    bind_handler(tip_window, {}, Event::created, centre_tip_window);
    // The tip window closes both when it loses focus and on a left press inside it.
    bind_handler(tip_window, {}, Event::lost_focus, close_tip_window);
    bind_handler(tip_window, {}, Event::left_button_down, close_tip_window);
}
