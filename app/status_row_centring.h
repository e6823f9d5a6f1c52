// Where the update window and the tip window appear: centred over the main window.
#pragma once

#include <string_view>

// Moves the open window so that its middle lies over the main window's middle (the halves
// computed in doubles and truncated); its size stays.
void centre_over_main_window(std::string_view window);
