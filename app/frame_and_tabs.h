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

// The close strip's pictures and the selected tab's, as the window definition stores them.
const ByteSet& close_strip_picture();
const ByteSet& close_strip_minimise_picture();
const ByteSet& close_strip_close_picture();
const ByteSet& selected_tab_picture();
