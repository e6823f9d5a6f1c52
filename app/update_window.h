// The update window: the update notes, the current and latest version and the access code
// of the cloud-drive share, read from the announcement page when the window is created;
// its button shows the code and opens the share in the browser. It is opened by the
// start-up (modally) or by the status row's update label (after a declined offer).
#pragma once

#include "runtime/window.h"

// The update label's text colour while it is a link to the update window.
inline constexpr int update_link_colour = 0xff0000;

// The status row's update label: while it is a link, opens the update window on its own
// (not owned by the main window, so that it stays) and closes the main window.
void open_update_window_from_status_row(const EventArgs& args);

// The update window's created event: centres it over the main window, reads the
// announcement page again and fills the labels and the share path.
void fill_update_window(const EventArgs& args);

// The update button: shows the access code, then opens the share, then closes the window.
void on_update_button_click(const EventArgs& args);
