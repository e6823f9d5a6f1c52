/*
 * Keeps a single registry of open windows, a map from window name to owned OpenWindow that is
 * created on first use. Widget lookups through it give nullptr for a missing window or control
 * instead of throwing.
 */
#include "windows/open_windows.h"

#include <vector>

namespace {
// std::less<> lets string_view names be looked up without building a std::string.
std::map<std::string, std::unique_ptr<OpenWindow>, std::less<>>& open_windows() {
    static std::map<std::string, std::unique_ptr<OpenWindow>, std::less<>> windows;
    return windows;
}
}  // namespace

OpenWindow* find_open_window(std::string_view name) {
    const auto found = open_windows().find(name);
    return found == open_windows().end() ? nullptr : found->second.get();
}

OpenWindow& register_open_window(std::unique_ptr<OpenWindow> window) {
    // The name is copied first because the assignment's right side, the moved pointer, is
    // evaluated before the subscript, so window->name could not be read there. A window with a
    // name already taken replaces and destroys the earlier one.
    std::string name = window->name;
    return *(open_windows()[std::move(name)] = std::move(window));
}

std::unique_ptr<OpenWindow> unregister_open_window(std::string_view name) {
    const auto found = open_windows().find(name);
    if (found == open_windows().end()) return nullptr;
    std::unique_ptr<OpenWindow> window = std::move(found->second);
    open_windows().erase(found);
    return window;
}

std::vector<std::string> windows_owned_by(std::string_view owner) {
    std::vector<std::string> owned;
    for (const auto& [name, window] : open_windows()) {
        // An empty owner lists every window that goes with no other one.
        if (window->owner == owner) owned.push_back(name);
    }
    return owned;
}

bool no_window_open() {
    return open_windows().empty();
}

QWidget* window_widget(std::string_view window) {
    OpenWindow* open = find_open_window(window);
    return open ? open->widget : nullptr;
}

QWidget* control_widget(std::string_view window, std::string_view control) {
    OpenWindow* open = find_open_window(window);
    if (!open) return nullptr;
    const auto found = open->controls.find(control);
    return found == open->controls.end() ? nullptr : found->second.widget;
}
