// The user services of the running program, on Qt: message boxes, the balloon, Qt's file
// and folder dialogs, the desktop's URL handler (xdg-open, given the address as one
// argument: never a command line), the clipboard, the pointer and the window manager's
// window move.
#pragma once

#include <QString>
#include <memory>

#include "runtime/user_services.h"

class BalloonPopup;

class QtUserServices : public UserServices {
  public:
    QtUserServices();
    ~QtUserServices() override;

    MessageResult message_box(const Text& text, MessageButtons buttons) override;
    void show_balloon_tip(int x, int y, const Text& text, const BalloonLook& look) override;
    std::optional<Text> choose_open_file(const Text& title, const Text& filter,
                                         const Text& file_name) override;
    Text choose_folder(const Text& title) override;
    void shell_execute(ShellOperation operation, const Text& target) override;
    void set_clipboard(const ClipboardContent& content) override;
    int mouse_x() override;
    int mouse_y() override;
    void drag_window(std::string_view window) override;

  private:
    std::unique_ptr<BalloonPopup> balloon_;
};

// A dialog filter of "description|patterns" pairs ("pictures|*.jpg;*.png;") in Qt's form
// ("pictures (*.jpg *.png)"), one filter a line; empty patterns are dropped.
QString qt_file_filter(const QString& filter);
