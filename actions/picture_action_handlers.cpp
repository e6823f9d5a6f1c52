/*
 * Binds presses on the eight grid boxes of each panel, and on the favourites panel's two buttons,
 * to the picture actions.
 */
#include "actions/picture_action_handlers.h"

#include <string>

#include "actions/copy_picture.h"
#include "actions/favourite_saving.h"
#include "actions/favourites_folder.h"
#include "program/window_names.h"
#include "runtime/window.h"

void bind_picture_action_handlers() {
    for (int number = 1; number <= 8; ++number) {
        const std::string box = "图片框" + std::to_string(number);
        // A left press copies on the latest-pictures and sets panels; on the templates panel
        // it opens the editor.
        for (const std::string panel : {"ss_", "tt_"}) {
            // Each lambda captures its own copy of the full control name, so the handler still
            // knows its box after the loop's strings are gone.
            bind_handler(main_window, panel + box, Event::left_button_down,
                         [control = panel + box](const EventArgs&) { copy_box_picture(control); });
        }
        // Right presses save favourites on all three panels, the templates panel included.
        for (const std::string panel : {"ss_", "tt_", "sc_"}) {
            bind_handler(
                main_window, panel + box, Event::right_button_down,
                [control = panel + box](const EventArgs&) { save_box_favourite(control); });
        }
    }
    bind_handler(main_window, "收藏_更改目录", Event::left_button_down,
                 on_change_favourites_folder);
    bind_handler(main_window, "收藏_打开目录", Event::left_button_down, on_open_favourites_folder);
}
