// The user services of tests: every call is recorded, and the answers a user would give
// are scripted beforehand. While one lives it is the installed UserServices.
#pragma once

#include <deque>

#include "runtime/user_services.h"

class UserServicesRecorder : public UserServices {
  public:
    UserServicesRecorder();
    ~UserServicesRecorder() override;
    UserServicesRecorder(const UserServicesRecorder&) = delete;
    UserServicesRecorder& operator=(const UserServicesRecorder&) = delete;

    // Scripted answers, taken from the front (message box answers by OK-and-Cancel boxes
    // only; an OK box answers OK); when they run out the user cancels.
    std::deque<MessageResult> message_box_answers;
    std::deque<Text> open_file_answers;
    std::deque<Text> folder_answers;
    int pointer_x = 0;
    int pointer_y = 0;

    struct MessageBoxCall {
        Text text;
        MessageButtons buttons;
    };
    struct BalloonCall {
        int x;
        int y;
        Text text;
        BalloonLook look;
    };
    struct OpenFileCall {
        Text title;
        Text filter;
        Text file_name;
    };
    struct ShellCall {
        ShellOperation operation;
        Text target;
        friend bool operator==(const ShellCall&, const ShellCall&) = default;
    };
    std::vector<MessageBoxCall> message_boxes;
    std::vector<BalloonCall> balloons;
    std::vector<OpenFileCall> open_file_dialogs;
    std::vector<Text> folder_choosers;  // their titles
    std::vector<ShellCall> shell_calls;
    std::vector<ClipboardContent> clipboard_writes;
    std::vector<std::string> window_drags;

    MessageResult message_box(const Text& text, MessageButtons buttons) override;
    void show_balloon_tip(int x, int y, const Text& text, const BalloonLook& look) override;
    std::optional<Text> choose_open_file(const Text& title, const Text& filter,
                                         const Text& file_name) override;
    Text choose_folder(const Text& title) override;
    void shell_execute(ShellOperation operation, const Text& target) override;
    void set_clipboard(const ClipboardContent& content) override;
    int mouse_x() override { return pointer_x; }
    int mouse_y() override { return pointer_y; }
    void drag_window(std::string_view window) override;

  private:
    UserServices* previous_;
};
