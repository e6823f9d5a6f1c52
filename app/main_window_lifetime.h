// The main window's own events: its creation, which runs the start-up, and its
// destruction, which removes the temporary GIF files of the run.
#pragma once

#include "runtime/window.h"

void on_main_window_created(const EventArgs& args);
void on_main_window_will_be_destroyed(const EventArgs& args);
