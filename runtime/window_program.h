// The program's start and end around its entry routine: the run time starts, calls the
// entry, which initialises the run time, loads the start window and runs the message loop,
// and then runs the exit routines. Qt-free; implemented in windows/.
#pragma once

#include <functional>
#include <string_view>

// Starts the run time (the application object, the event pump), calls program_entry, then
// runs the registered exit routines once, in the order of registration. Returns the
// entry's result, or 1 when the entry failed with an exception (reported on stderr), or 1
// at once, with a message on stderr, when the windows need an X display and none opens.
int run_program(int argc, char** argv, int (*program_entry)());

// The run time's own initialisation, the entry's first step: the program's folder becomes
// the current folder, the font faces of the definitions map to installed fonts, and the
// desktop's user services are installed.
void initialise_run_time();

void register_exit_routine(std::function<void()> routine);

// Loads the start window; when that fails it says "载入启动窗口失败" and the program ends
// (std::runtime_error reaches run_program).
void load_start_window(std::string_view window);

// Processes events until no window of the program is left; returns at once when none is.
void run_message_loop();
