/*
 * Keeps one process-wide pointer to the installed UserServices and forwards each free function to
 * it, so the program reaches the desktop through whichever implementation was installed last.
 * Install before any call: every forwarder goes through user_services(), which throws when none is
 * installed.
 */
#include "runtime/user_services.h"

#include <stdexcept>

namespace {
// A function-local static, so the pointer starts null before any installation.
UserServices*& installed() {
    static UserServices* services = nullptr;
    return services;
}
}  // namespace

UserServices* set_user_services(UserServices* services) {
    UserServices* previous = installed();
    installed() = services;
    return previous;
}

UserServices& user_services() {
    if (!installed()) throw std::logic_error("no user services are installed");
    return *installed();
}

MessageResult message_box(const Text& text, MessageButtons buttons) {
    return user_services().message_box(text, buttons);
}

Text choose_folder(const Text& title) {
    return user_services().choose_folder(title);
}

void shell_open(const Text& target) {
    user_services().shell_execute(ShellOperation::open, target);
}

void shell_execute(ShellOperation operation, const Text& target) {
    user_services().shell_execute(operation, target);
}

void set_clipboard(const ClipboardContent& content) {
    user_services().set_clipboard(content);
}

int mouse_x() {
    return user_services().mouse_x();
}

int mouse_y() {
    return user_services().mouse_y();
}
