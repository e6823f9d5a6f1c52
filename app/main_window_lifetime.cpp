#include "app/main_window_lifetime.h"

#include "app/startup_sequence.h"
#include "program/program_globals.h"
#include "runtime/files.h"

// The start-up sequence runs here, before the window is first shown.
void on_main_window_created(const EventArgs&) {
    run_startup_sequence();
}

// A file that is already gone or cannot be deleted is skipped without a word; the list
// stays as it is until the globals are freed.
void on_main_window_will_be_destroyed(const EventArgs&) {
    const int count = globals.temp_gif_files.count();
    for (int i = 1; i <= count; ++i)
        delete_file(globals.temp_gif_files.at(i));
}
