/*
 * Binds the main window's browsing controls to their actions. Enter in the search box or a press
 * of its button runs the keyword search, and the reload button reloads the latest pictures. The
 * two tab buttons run the first-load presses. On each of the three paging panels, the turn buttons
 * turn pages, and the jump button or Enter in its box jumps. Each row's panel accessor is called
 * when the event arrives, not at binding, so every press sees the panel's current state.
 */
#include "browse/browsing_handlers.h"

#include <functional>
#include <utility>

#include "browse/first_loads.h"
#include "browse/keyword_search.h"
#include "browse/latest_reload.h"
#include "browse/page_jump.h"
#include "browse/page_turns.h"
#include "browse/paging_panel.h"
#include "program/window_names.h"
#include "runtime/window.h"

namespace {

// The character code of Enter (carriage return).
constexpr int enter_key = 13;

// Enter runs the action; every other character is left to the box.
Handler on_enter(std::function<void()> action) {
    return [action = std::move(action)](const EventArgs& typed) {
        if (typed.char_code == enter_key) action();
    };
}

struct PagingRow {
    // Called on every event, so the handlers never hold a stale panel.
    PagingPanel (*panel)();
    const GridPanelControls& controls;
    bool first_waits_for_finished_load;
};

// The templates panel's first button is the way back from any state, so it never waits.
const PagingRow paging_rows[] = {
    {search_paging_panel, search_panel_controls, true},
    {sets_paging_panel, sets_panel_controls, true},
    {templates_paging_panel, templates_panel_controls, false},
};

void bind_paging_row(const PagingRow& row) {
    // The handler captures the accessor, button and turn by value; `row` itself is used only while
    // binding.
    const auto bind_turn = [&row](std::string_view button, PageTurn turn, bool waits) {
        bind_handler(main_window, button, Event::click,
                     [panel = row.panel, button, turn, waits](const EventArgs&) {
                         turn_page(panel(), button, turn, waits);
                     });
    };
    bind_turn(row.controls.previous_button, PageTurn::previous, true);
    bind_turn(row.controls.next_button, PageTurn::next, true);
    // Previous and next always wait for a finished load; only the first button follows the row's
    // flag.
    bind_turn(row.controls.first_button, PageTurn::first, row.first_waits_for_finished_load);
    // One jump action serves both the button click and Enter in the jump box.
    const auto jump = [panel = row.panel] { jump_to_page(panel()); };
    bind_handler(main_window, row.controls.jump_button, Event::click,
                 [jump](const EventArgs&) { jump(); });
    bind_handler(main_window, row.controls.jump_box, Event::character_typed, on_enter(jump));
}

}  // namespace

void bind_browsing_handlers() {
    bind_handler(main_window, "搜索_搜索框", Event::character_typed, on_enter(run_keyword_search));
    // Search and reload react to the left button going down, while paging reacts to click.
    bind_handler(main_window, "搜索_搜索按钮", Event::left_button_down,
                 [](const EventArgs&) { run_keyword_search(); });
    bind_handler(main_window, "重载首页", Event::left_button_down,
                 [](const EventArgs&) { reload_latest_pictures(); });
    // These replace the frame's bindings of the two tabs, which only switch.
    bind_handler(main_window, "按钮_套图", Event::left_button_down,
                 [](const EventArgs&) { press_sets_tab(); });
    bind_handler(main_window, "按钮_编辑", Event::left_button_down,
                 [](const EventArgs&) { press_templates_tab(); });
    for (const PagingRow& row : paging_rows)
        bind_paging_row(row);
}
