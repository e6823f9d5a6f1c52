/*
 * Turns a panel's page and total into disabled flags for its four paging buttons and writes them
 * to the window. The flags come from shared rules in which each later match overwrites the earlier
 * ones. The search and templates panels add an out-of-range rule, while the sets panel leaves its
 * jump button alone. Every update then empties the panel's jump box.
 */
#include "browse/paging_buttons.h"

#include "browse/panel_controls.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

namespace {

constexpr int enabled = 0;
constexpr int disabled = 1;

// The rules every panel shares, in order, each overriding the ones before.
PagingButtonFlags rules_every_panel_shares(int page, int total) {
    PagingButtonFlags flags;
    // Each rule writes all three turn buttons at once and enables jump, so the last rule that
    // matches decides every flag.
    const auto set = [&flags](int previous, int next, int first) {
        flags.previous = previous;
        flags.next = next;
        flags.first = first;
        flags.jump = enabled;
    };
    if (1 < page && page < total) set(enabled, enabled, enabled);
    if (page == 1) set(disabled, enabled, disabled);
    if (page == total) set(enabled, disabled, enabled);
    // Page 1 of 1 has no other page: previous would ask for page 0 and first reload the same
    // page, so all three stay disabled.
    if (page == 1 && total == 1) set(disabled, disabled, disabled);
    return flags;
}

void apply(const GridPanelControls& panel, const PagingButtonFlags& flags) {
    const auto write = [](std::string_view button, const std::optional<int>& flag) {
        if (flag) set_property(main_window, button, property::button_disabled, *flag);
    };
    write(panel.previous_button, flags.previous);
    write(panel.next_button, flags.next);
    write(panel.first_button, flags.first);
    write(panel.jump_button, flags.jump);
    set_property(main_window, panel.jump_box, property::edit_content, Text{});
}

}  // namespace

PagingButtonFlags paging_button_flags(int page, int total) {
    PagingButtonFlags flags = rules_every_panel_shares(page, total);
    // Page 0, or a page above the total such as 3 of 2, disables all four buttons, jump included,
    // whatever the shared rules set.
    if (total < page || page < 1) flags = {disabled, disabled, disabled, disabled};
    return flags;
}

PagingButtonFlags sets_paging_button_flags(int page, int total) {
    PagingButtonFlags flags = rules_every_panel_shares(page, total);
    // With jump left empty, apply never writes it, so the sets panel's jump button keeps whatever
    // flag it had.
    flags.jump.reset();
    return flags;
}

void search_update_paging_buttons() {
    const SearchPanelState& state = globals.search_panel;
    apply(search_panel_controls, paging_button_flags(state.page, state.total));
}

void sets_update_paging_buttons() {
    const PanelState& state = globals.sets_panel;
    apply(sets_panel_controls, sets_paging_button_flags(state.page, state.total));
}

void templates_update_paging_buttons() {
    const PanelState& state = globals.templates_panel;
    apply(templates_panel_controls, paging_button_flags(state.page, state.total));
}
