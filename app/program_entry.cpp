/*
 * Starts the program: it binds every window's handlers, sets up the globals and their release at
 * exit, then loads the main window and runs the message loop.
 */
#include "app/program_entry.h"

#include "actions/picture_action_handlers.h"
#include "app/frame_and_tabs.h"
#include "app/main_window_lifetime.h"
#include "app/status_row_handlers.h"
#include "browse/browsing_handlers.h"
#include "editor/editor_handlers.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/window.h"
#include "runtime/window_program.h"

void bind_window_handlers() {
    bind_handler(main_window, {}, Event::created, on_main_window_created);
    bind_handler(main_window, {}, Event::will_be_destroyed, on_main_window_will_be_destroyed);
    bind_frame_and_tab_handlers();
    bind_status_row_handlers();
    bind_browsing_handlers();
    bind_picture_action_handlers();
    bind_editor_handlers();
}

int program_entry() {
    initialise_run_time();
    // The handlers are bound before the load, since the created event runs the whole start-up.
    bind_window_handlers();
    // The globals must be ready before the load, because the start-up writes to them.
    init_program_globals();
    register_exit_routine(free_program_globals);
    // The start-up routine would run here; the program has nothing to do before the main
    // window is loaded.
    load_start_window(main_window);
    run_message_loop();
    return 0;
}
