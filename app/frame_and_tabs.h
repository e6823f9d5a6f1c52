// The main window's frame: the close strip with its minimise and close zones, the two drag
// strips, and the four tab labels that switch the stacked panels.
#pragma once

#include <string_view>

#include "runtime/window.h"

// Binds the frame's and the tabs' handlers on the main window.
void bind_frame_and_tab_handlers();

// The tab label's picture marks it selected, the tab texts turn grey, and only the tab's
// panel is shown (the editor panel, which has no tab, is hidden too).
void switch_tab(std::string_view tab_label);

// Shows the one stacked panel and hides the others; the tab labels keep their looks (the
// editor panel, which has no tab, is shown this way).
void show_panel(std::string_view panel);

// The close strip's pictures and the selected tab's, as the window definition stores them.
struct FramePictures {
    ByteSet close_strip;
    ByteSet close_strip_minimise;  // the pointer over the minimise zone
    ByteSet close_strip_close;     // the pointer over the close zone
    ByteSet selected_tab;
};
const FramePictures& frame_pictures();
