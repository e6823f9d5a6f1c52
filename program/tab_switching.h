// The main window's tabs: which panel each tab label shows, and switching between them. The
// picture panels and the editor switch tabs too, so this sits below them; the frame binds
// the tab labels' handlers.
#pragma once

#include <span>
#include <string_view>

#include "runtime/byte_set.h"

struct Tab {
    std::string_view label;
    std::string_view panel;
};

// The four tab labels and their panels, in the frame's order.
std::span<const Tab> main_window_tabs();

// The tab label's picture marks it selected, the tab texts turn grey, and only the tab's
// panel is shown (the editor panel, which has no tab, is hidden too).
void switch_tab(std::string_view tab_label);

// Shows the one stacked panel and hides the others; the tab labels keep their looks (the
// editor panel, which has no tab, is shown this way).
void show_panel(std::string_view panel);

// The grey of a tab text that the pointer is not over.
inline constexpr int tab_text_colour = 0x606060;

// The close strip's pictures and the selected tab's, as the window definition stores them.
struct FramePictures {
    ByteSet close_strip;
    ByteSet close_strip_minimise;  // the pointer over the minimise zone
    ByteSet close_strip_close;     // the pointer over the close zone
    ByteSet selected_tab;
};
const FramePictures& frame_pictures();
