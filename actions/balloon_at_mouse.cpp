/*
 * Shows a text in the main window's balloon control, placed at the pointer's current screen
 * position.
 */
#include "actions/balloon_at_mouse.h"

#include "program/window_names.h"
#include "runtime/user_services.h"
#include "runtime/window.h"

void show_balloon_at_mouse(const Text& text) {
    const int x = mouse_x();
    const int y = mouse_y();
    show_balloon_tip(main_window, "气球提示框1", x, y, text);
}
