#include "browse/page_jump.h"

#include "browse/page_mapping.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

JumpTarget read_jump_target(const Text& box_text, int total) {
    if (box_text.empty() || box_text == Text::from_bytes("0")) return {1, Text::from_bytes("1")};
    JumpTarget target;
    Text asked = box_text;
    if (real_greater(to_double(asked), total)) {
        asked = to_text(total);
        target.box_text = asked;
    }
    // The box is read as a real (full-width digits, fractions, exponents) and truncated,
    // unlike a plain integer text.
    target.page = truncate_to_int(to_double(asked));
    return target;
}

void jump_to_page(const PagingPanel& panel) {
    const std::string_view button = panel.controls.jump_button;
    set_property(main_window, button, property::button_disabled, 1);
    const JumpTarget target = read_jump_target(
        property_text(main_window, panel.controls.jump_box, property::edit_content), panel.total);
    if (target.box_text) {
        set_property(main_window, panel.controls.jump_box, property::edit_content,
                     *target.box_text);
    }
    // A page below 1 lies on no site page: nothing is loaded and the panel stays as it is.
    if (target.page >= 1) {
        const int k = panel.pages_per_site_page;
        if (!panel.loading_shown_after_fetch) show_loading(panel);
        load_site_page(panel, site_page_of(target.page, k));
        if (panel.loading_shown_after_fetch) show_loading(panel);
        panel.show_eight(panel.list, first_entry_of(target.page, k));
        panel.page = target.page;
        write_page_label(panel.page_label, panel.page, panel.total);
    }
    set_property(main_window, button, property::button_disabled, 0);
    panel.update_paging_buttons();
}
