// The main window's frame: the close strip with its minimise and close zones, the two drag
// strips, and the handlers of the four tab labels (program/tab_switching switches panels).
#pragma once

// Binds the frame's and the tabs' handlers on the main window.
void bind_frame_and_tab_handlers();
