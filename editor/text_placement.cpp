/*
 * Keeps the editor's text label in step with the edit box and lays it onto the picture, using
 * properties of the main window's controls. A font swatch's font and colour go to the edit box
 * first, and the label then copies them from the edit box. A press on the picture moves and sizes
 * the label. Baking snapshots the overlay's area into the picture box, then empties the text and
 * gives the label the overlay's bounds again.
 */
#include "editor/text_placement.h"

#include "editor/editor_controls.h"
#include "program/window_names.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

using namespace editor;

namespace {

int int_of(std::string_view control, int number) {
    return property_int(main_window, control, number);
}

void set_int(std::string_view control, int number, int value) {
    set_property(main_window, control, number, value);
}

}  // namespace

void show_typed_text() {
    set_property(main_window, text_label, property::kit_label_text,
                 property_text(main_window, edit_box, property::edit_content));
}

void clear_typed_text() {
    set_property(main_window, edit_box, property::edit_content, Text());
    set_property(main_window, text_label, property::kit_label_text, Text());
}

void apply_font_swatch(std::string_view swatch) {
    set_property(main_window, edit_box, property::edit_font,
                 property_bytes(main_window, swatch, property::kit_label_font));
    // The colour goes from the swatch to the edit box, then from the edit box to the label, so the
    // label reads the value just set; the font below follows the same order.
    set_int(edit_box, property::edit_text_colour, int_of(swatch, property::kit_label_text_colour));
    set_int(text_label, property::kit_label_text_colour,
            int_of(edit_box, property::edit_text_colour));
    set_property(main_window, text_label, property::kit_label_font,
                 property_bytes(main_window, edit_box, property::edit_font));
}

void place_text_at_mouse() {
    // Mouse position less two offsets: with the mouse at 500, one offset at 100 and the panel at
    // 150, the label's left is 250.
    const int left = mouse_x() - int_of({}, property::left) - int_of(panel, property::left);
    const int top = mouse_y() - int_of({}, property::top) - int_of(panel, property::top);
    set_int(text_label, property::left, left);
    set_int(text_label, property::top, top);
    // A press in the strip where the overlay passes the picture's edge gives a size of 0 or
    // less: the label then shows nothing.
    set_int(text_label, property::width,
            int_of(picture_box, property::width) - (left - int_of(picture_box, property::left)));
    // As with the width, the size reaches the picture's far edge: picture left 200, width 280 and
    // label left 250 give a width of 230, ending at 480.
    set_int(text_label, property::height,
            int_of(picture_box, property::height) - (top - int_of(picture_box, property::top)));
    set_property(main_window, overlay, property::kit_label_text, Text());
    // The placed text is the whole typed text, also its last character.
    show_typed_text();
}

void bake_text_into_picture() {
    // What is baked holds the whole typed text, also its last character.
    show_typed_text();
    // The snapshot is taken before the text is cleared, or the text would be missing from it.
    set_property(main_window, picture_box, property::picture,
                 window_snapshot(window_handle(main_window, overlay), picture_layers));
    clear_typed_text();
    // The label takes the overlay's bounds, so a new text starts at the overlay's corner until the
    // next press.
    for (int number : {property::left, property::top, property::width, property::height}) {
        set_int(text_label, number, int_of(overlay, number));
    }
}
