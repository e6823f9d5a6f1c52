// The windows of the program, built from their stored definitions (forms/), and the one way
// the program's code reaches them: load and destroy a window by name, bind handlers to the
// events of its controls, and read or write numbered properties of a control. Names are
// the UTF-8 names the definitions use ("main_window", "搜索_上一页"); an empty control name
// stands for the window itself. Qt-free: the implementation lives in windows/.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/byte_set.h"
#include "runtime/text.h"

enum class Event {
    // The window's own events.
    created,            // every control exists, the window is not shown yet
    will_be_destroyed,  // the window and its controls are still there
    lost_focus,         // the window stopped being the active window
    // Control events (left_button_down also on a window's own face).
    left_button_down,
    right_button_down,
    mouse_move,
    click,            // a left press and release on the same enabled button
    character_typed,  // before the edit box inserts the character
    got_focus,        // an edit box may bind it, but the kit never raises it
};

// x and y: pixels within the control (or window) the event happened on. char_code: the
// typed character's Unicode code point (13 Enter, 8 Backspace).
struct EventArgs {
    int x = 0;
    int y = 0;
    int char_code = 0;
};

using Handler = std::function<void(const EventArgs&)>;

// Binds the handler that runs when the named control (or the window itself, control empty)
// raises the event. Bind before the window is loaded: loading fails when an event the
// definition binds has no handler, or a handler names a control or event the definition
// does not bind. A second binding of the same event replaces the first.
void bind_handler(std::string_view window, std::string_view control, Event event, Handler handler);
// Forgets every binding (tests that bind their own handlers start from here).
void clear_handlers();

// Loads the window from its definition: creates its controls, raises created, then shows
// it. A modal load returns when the window has been destroyed, and the other windows take
// no input meanwhile; a modeless one returns once it is shown. A window that is already open
// is only activated (and restored when minimised). owner (optional) names an open window that
// the new one stays above and goes with. Throws std::runtime_error when the definition cannot be
// loaded or its bindings do not match the bound handlers.
void load_window(std::string_view window, std::string_view owner = {}, bool modal = false);
// Destroys the window once the handler now running has returned (at once outside a
// handler): its owned windows go first, then its will_be_destroyed event runs, then it
// closes. Nothing happens for a window that is not open.
void destroy_window(std::string_view window);
bool window_is_open(std::string_view window);

// Numbered properties (runtime/window_properties.h). Values are ints (geometry, flags,
// colours 0x00BBGGRR), texts or byte sets (pictures, kit fonts). On a window that is not
// open, reads give 0 or empty and writes do nothing: a handler may outlive its window.
// A control the open window lacks, a number its kind lacks, or a read of the wrong type
// throws std::logic_error: those are mistakes in the program.
// A text reads back as plain GBK ("?" for what GBK lacks, as typed into a box), but a
// property that holds a file name (the common dialog's) keeps every character (to_wide_gbk).
int property_int(std::string_view window, std::string_view control, int number);
Text property_text(std::string_view window, std::string_view control, int number);
ByteSet property_bytes(std::string_view window, std::string_view control, int number);
void set_property(std::string_view window, std::string_view control, int number, int value);
void set_property(std::string_view window, std::string_view control, int number, const Text& value);
void set_property(std::string_view window, std::string_view control, int number,
                  const ByteSet& value);
// Hands the bytes over: a picture box keeps them as they are, without a copy.
void set_property(std::string_view window, std::string_view control, int number, ByteSet&& value);

// Moves a window (on the screen) or a control (within its panel or window); the size stays.
void place_window_or_control(std::string_view window, std::string_view control, int left, int top);

// What window_snapshot pictures: a window, or one control of it.
struct WindowHandle {
    std::string window;
    std::string control;  // empty: the whole window
};
WindowHandle window_handle(std::string_view window, std::string_view control = {});
// BMP file bytes of the handle's rectangle as the window shows it, with whatever lies over
// the control; empty when the window is not open.
ByteSet window_snapshot(const WindowHandle& handle);
// BMP file bytes of the handle's rectangle showing only the listed controls of its window,
// in the order the window stacks them, on white. Other controls that lie there are left
// out, and a listed control is drawn whole also where its panel or the window cuts it off
// on the screen. Empty when the window is not open, or when the picture would be larger
// than the picture services decode.
ByteSet window_snapshot(const WindowHandle& handle,
                        std::span<const std::string_view> shown_controls);

// Shows the open-file dialog of a common-dialog control with its title and filter. On OK
// its file name property takes the chosen file and the result is true; on cancel the file
// name stays as it was.
bool show_common_dialog(std::string_view window, std::string_view dialog);
// Pops up the window's balloon-tip control at a screen point, in its stored look.
void show_balloon_tip(std::string_view window, std::string_view balloon, int x, int y,
                      const Text& text);
// Hands the window to the system's window move, following the mouse as if its title bar
// were dragged; called from a left-button press.
void drag_window(std::string_view window);

// A picture file that the window definitions store, by its file name ("tab_selected.png"),
// for handlers that compare or restore a stored picture. Throws std::logic_error for a name
// that is not stored.
ByteSet stored_picture(std::string_view file_name);
