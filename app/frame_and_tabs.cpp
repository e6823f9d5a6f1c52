/*
 * Handles the main window's frame. A press on the close strip minimises or destroys the window,
 * depending on its zone, and moving over the strip swaps in that zone's highlighted picture. The
 * drag strips move the window. Each tab label switches tabs on a press and turns cyan under the
 * pointer. Zones are in the control's own pixels, with both ends inclusive. Binding also registers
 * a predicate that lets a close-zone press through while a network wait runs.
 */
#include "app/frame_and_tabs.h"

#include "program/tab_switching.h"
#include "program/window_names.h"
#include "runtime/network_wait.h"
#include "runtime/window_properties.h"

namespace {

// A rectangle of a control's own pixels, both ends inside.
struct Zone {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr std::string_view close_strip = "关闭组件";
// The two zones do not overlap, so the order of the checks decides nothing. A point with x from 34
// to 58 falls in neither.
constexpr Zone minimise_zone{11, 11, 33, 31};
constexpr Zone close_zone{59, 11, 83, 31};

constexpr Zone tab_hover_zone{11, 11, 44, 34};
constexpr int hovered_tab_colour = 0xffff00;  // cyan

void on_close_strip_press(const EventArgs& at) {
    if (minimise_zone.contains(at.x, at.y)) {
        set_property(main_window, {}, property::window_state, property::window_state_minimised);
        // After minimising, the strip goes back to its plain picture, so the minimise highlight
        // the pointer left is not still shown when the window returns.
        set_property(main_window, close_strip, property::label_picture,
                     frame_pictures().close_strip);
    } else if (close_zone.contains(at.x, at.y)) {
        destroy_window(main_window);
    }
}

void on_close_strip_hover(const EventArgs& at) {
    const FramePictures& pictures = frame_pictures();
    const ByteSet* shown = &pictures.close_strip;
    if (minimise_zone.contains(at.x, at.y)) {
        shown = &pictures.close_strip_minimise;
    } else if (close_zone.contains(at.x, at.y)) {
        shown = &pictures.close_strip_close;
    }
    set_property(main_window, close_strip, property::label_picture, *shown);
}

void on_drag_strip_press(const EventArgs&) {
    drag_window(main_window);
}

// The picture is read only when the pointer is in the zone.
void hover_tab(std::string_view tab_label, const EventArgs& at) {
    // A tab already showing the selected picture is never highlighted. Over an unselected tab, a
    // point at (20, 20) turns the text cyan, and one at (50, 20) restores tab_text_colour.
    const bool highlighted = tab_hover_zone.contains(at.x, at.y) &&
                             property_bytes(main_window, tab_label, property::label_picture) !=
                                 frame_pictures().selected_tab;
    set_property(main_window, tab_label, property::label_text_colour,
                 highlighted ? hovered_tab_colour : tab_text_colour);
}

}  // namespace

void bind_frame_and_tab_handlers() {
    bind_handler(main_window, close_strip, Event::left_button_down, on_close_strip_press);
    // A press on the close zone ends the program even while a load waits on the network.
    set_abandoning_press([](std::string_view window, std::string_view control,
                            const EventArgs& at) {
        return window == main_window && control == close_strip && close_zone.contains(at.x, at.y);
    });
    bind_handler(main_window, close_strip, Event::mouse_move, on_close_strip_hover);
    bind_handler(main_window, "拖动窗口1", Event::left_button_down, on_drag_strip_press);
    bind_handler(main_window, "拖动窗口3", Event::left_button_down, on_drag_strip_press);
    for (const Tab& tab : main_window_tabs()) {
        bind_handler(main_window, tab.label, Event::left_button_down,
                     [label = tab.label](const EventArgs&) { switch_tab(label); });
        bind_handler(main_window, tab.label, Event::mouse_move,
                     [label = tab.label](const EventArgs& at) { hover_tab(label, at); });
    }
}
