/*
 * Pairs the main window's tab labels with the stacked panels they show and switches between them.
 * switch_tab gives the chosen label the selected-tab picture and every other label an empty
 * picture, resets all tab text colours, then hands the chosen panel to show_panel. The frame
 * pictures are loaded on first use and shared from then on.
 */
#include "program/tab_switching.h"

#include "program/window_names.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

namespace {

constexpr Tab tabs[] = {
    {"按钮_搜索", "搜索夹"},
    {"按钮_套图", "套图夹"},
    {"按钮_编辑", "编辑夹"},
    {"按钮_收藏", "收藏夹"},
};
// One more panel than there are tabs: the fifth has no tab, so switch_tab hides it through
// show_panel.
constexpr std::string_view panels[] = {"搜索夹", "套图夹", "编辑夹", "收藏夹", "本地编辑夹"};

}  // namespace

std::span<const Tab> main_window_tabs() {
    return tabs;
}

const FramePictures& frame_pictures() {
    static const FramePictures pictures{
        stored_picture("close_strip_normal.png"),
        stored_picture("close_strip_minimise_hover.png"),
        stored_picture("close_strip_close_hover.png"),
        stored_picture("tab_selected.png"),
    };
    return pictures;
}

void switch_tab(std::string_view tab_label) {
    // Stays empty when tab_label names no tab; every listed panel is then hidden.
    std::string_view shown_panel;
    for (const Tab& tab : tabs) {
        set_property(main_window, tab.label, property::label_picture,
                     tab.label == tab_label ? frame_pictures().selected_tab : ByteSet{});
        if (tab.label == tab_label) shown_panel = tab.panel;
    }
    for (const Tab& tab : tabs) {
        set_property(main_window, tab.label, property::label_text_colour, tab_text_colour);
    }
    show_panel(shown_panel);
}

void show_panel(std::string_view shown_panel) {
    // Every panel is written, also one already in the wanted state.
    for (std::string_view panel : panels) {
        if (panel != shown_panel) set_property(main_window, panel, property::panel_visible, 0);
    }
    set_property(main_window, shown_panel, property::panel_visible, 1);
}
