/*
 * Wires the editor's controls on the main window to the editor routines: opening, reset, back and
 * copy on the panel, typing and font swatches for the text, and presses on the overlay to place
 * it. None of the handlers reads the event's arguments.
 */
#include "editor/editor_handlers.h"

#include <string>

#include "editor/editor_controls.h"
#include "editor/editor_panel.h"
#include "editor/text_placement.h"
#include "program/window_names.h"
#include "runtime/window.h"

using namespace editor;

namespace {

// A handler that needs none of the event's arguments.
template <typename Action>
void bind_action(std::string_view control, Event event, Action action) {
    bind_handler(main_window, control, event, [action](const EventArgs&) { action(); });
}

// The same handler on controls named prefix + 1 to prefix + count, told which one it is on.
void bind_numbered(std::string_view prefix, int count, void (*action)(std::string_view)) {
    for (int number = 1; number <= count; ++number) {
        const std::string name = std::string(prefix) + std::to_string(number);
        // The name is captured by value, so each numbered control's handler keeps its own name
        // after the loop's string is gone.
        bind_action(name, Event::left_button_down, [name, action] { action(name); });
    }
}

}  // namespace

void bind_editor_handlers() {
    bind_action(open_empty_button, Event::click, open_editor_empty);
    bind_numbered(template_box_prefix, template_box_count, open_editor_with_template);
    bind_action(open_file_button, Event::left_button_down, open_picture_file);
    bind_action(reset_button, Event::click, reset_editor);
    bind_action(back_button, Event::click, leave_editor);
    bind_action(done_button, Event::click, copy_edited_picture);

    bind_action(edit_box, Event::character_typed, show_typed_text);
    bind_numbered(swatch_prefix, swatch_count, apply_font_swatch);
    // Placement is bound to the overlay because it lies above both the picture box and the text
    // label, so it is the control that receives the presses.
    bind_action(overlay, Event::left_button_down, place_text_at_mouse);
    bind_action(bake_button, Event::click, bake_text_into_picture);
}
