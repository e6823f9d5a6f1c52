/*
 * Records each user-service call in its public lists and answers from the scripted queues, front
 * first. Construction installs the recorder and keeps what was installed before; destruction puts
 * that back, so nested recorders must end in reverse order of their creation.
 */
#include "runtime/user_services_recorder.h"

UserServicesRecorder::UserServicesRecorder() : previous_(set_user_services(this)) {}

UserServicesRecorder::~UserServicesRecorder() {
    set_user_services(previous_);
}

MessageResult UserServicesRecorder::message_box(const Text& text, MessageButtons buttons) {
    message_boxes.push_back({text, buttons});
    // An OK-only box is recorded but takes no scripted answer, so the queue of answers serves only
    // OK-and-Cancel boxes.
    if (buttons == MessageButtons::ok) return MessageResult::ok;
    if (message_box_answers.empty()) return MessageResult::cancel;
    MessageResult answer = message_box_answers.front();
    message_box_answers.pop_front();
    return answer;
}

void UserServicesRecorder::show_balloon_tip(int x, int y, const Text& text,
                                            const BalloonLook& look) {
    balloons.push_back({x, y, text, look});
}

std::optional<Text> UserServicesRecorder::choose_open_file(const Text& title, const Text& filter,
                                                           const Text& file_name) {
    open_file_dialogs.push_back({title, filter, file_name});
    // With no answer left the dialog counts as cancelled and gives nothing, as a real cancel does.
    if (open_file_answers.empty()) return std::nullopt;
    Text answer = open_file_answers.front();
    open_file_answers.pop_front();
    return answer;
}

Text UserServicesRecorder::choose_folder(const Text& title) {
    folder_choosers.push_back(title);
    // An empty text, as the real chooser gives on cancel.
    if (folder_answers.empty()) return {};
    Text answer = folder_answers.front();
    folder_answers.pop_front();
    return answer;
}

void UserServicesRecorder::shell_execute(ShellOperation operation, const Text& target) {
    shell_calls.push_back({operation, target});
}

void UserServicesRecorder::set_clipboard(const ClipboardContent& content) {
    clipboard_writes.push_back(content);
}

void UserServicesRecorder::drag_window(std::string_view window) {
    window_drags.emplace_back(window);
}
