// The program's entry, which the run time calls once it has started.
#pragma once

// Binds the handlers of the three windows to the events their definitions bind.
void bind_window_handlers();

// Initialises the run time and the globals, loads the main window (its created event runs
// the start-up) and runs the message loop until no window is left; 0.
int program_entry();
