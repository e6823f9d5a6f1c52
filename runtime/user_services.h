// The services that face the user or the desktop beyond the program's own windows: message
// boxes, balloon tips, the file and folder choosers, the shell, the clipboard, the mouse
// position and the window move. The program calls the free functions below; they go to the
// installed UserServices: the Qt one in the running program (windows/), a recording
// one with scripted answers in tests (runtime/user_services_recorder.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/byte_set.h"
#include "runtime/text.h"

enum class MessageButtons { ok, ok_cancel };
enum class MessageResult { ok = 0, cancel = 1 };

// The stored look of a balloon-tip control. Colours are 0x00BBGGRR: the face shades from
// face_colour at the top to face_end_colour, inside a border line and a highlight line.
struct BalloonLook {
    std::uint32_t face_colour = 0;
    std::uint32_t face_end_colour = 0;
    std::uint32_t border_colour = 0;
    std::uint32_t highlight_colour = 0;
    bool shadow = false;
    int fade_in_ms = 0;    // how long the balloon takes to appear
    int show_time_ms = 0;  // how long it then stays
};

enum class ShellOperation { open, explore };

// What a clipboard write offers: the same content in several formats, each a MIME type
// with its bytes ("image/png", "text/html", "text/uri-list", ...).
struct ClipboardContent {
    std::vector<std::pair<std::string, ByteSet>> formats;
};

class UserServices {
  public:
    virtual ~UserServices() = default;

    // A modal box with the caption "信息：".
    virtual MessageResult message_box(const Text& text, MessageButtons buttons) = 0;
    virtual void show_balloon_tip(int x, int y, const Text& text, const BalloonLook& look) = 0;
    // A modal open-file dialog; the chosen path, nothing on cancel. filter is a list of
    // "description|patterns" pairs joined by "|", patterns separated by ";".
    virtual std::optional<Text> choose_open_file(const Text& title, const Text& filter,
                                                 const Text& file_name) = 0;
    // A modal folder chooser; the chosen folder, empty on cancel.
    virtual Text choose_folder(const Text& title) = 0;
    // Hands a web address (open) or a folder (explore) to the desktop.
    virtual void shell_execute(ShellOperation operation, const Text& target) = 0;
    virtual void set_clipboard(const ClipboardContent& content) = 0;
    // The mouse pointer on the screen.
    virtual int mouse_x() = 0;
    virtual int mouse_y() = 0;
    // The system's move of an open window, following the mouse.
    virtual void drag_window(std::string_view window) = 0;
};

// Installs the services the functions below use; returns the ones installed before.
UserServices* set_user_services(UserServices* services);
// The installed services; throws std::logic_error when there are none.
UserServices& user_services();

MessageResult message_box(const Text& text, MessageButtons buttons = MessageButtons::ok);
Text choose_folder(const Text& title);
// ShellExecute with the verb "open": a web address goes to the browser.
void shell_open(const Text& target);
void shell_execute(ShellOperation operation, const Text& target);
void set_clipboard(const ClipboardContent& content);
int mouse_x();
int mouse_y();
