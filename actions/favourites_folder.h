// The favourites panel's two buttons: choose another favourites folder, open it.
#pragma once

#include "runtime/window.h"

// Lets the user choose the folder; it takes effect at once, shows in the panel's label and
// is the settings file's one value from now on. A cancelled chooser changes nothing; a
// folder that cannot be stored in the settings file changes nothing either, and a message
// box says so.
void on_change_favourites_folder(const EventArgs&);
// Opens the favourites folder in the desktop's file browser.
void on_open_favourites_folder(const EventArgs&);
