// The picture actions' confirmations: the main window's balloon at the mouse pointer.
#pragma once

#include "runtime/text.h"

// Pops up the main window's balloon where the pointer is now.
void show_balloon_at_mouse(const Text& text);
