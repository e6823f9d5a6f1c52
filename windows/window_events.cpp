/*
 * Keeps one table of handlers for the whole process, keyed by window name, control name (empty for
 * the window itself) and event. It checks a form's definition against that table before the form
 * is loaded, and dispatches events to the matching handler. Around each handler, dispatch_event
 * pushes an entry on a stack of pending destroys, then pops it and carries out the destroys asked
 * for meanwhile. destroy_window adds to the innermost entry, or destroys at once when nothing is
 * on the stack or the top entry comes from a NestedEventLoop. Each pop removes the top entry, so
 * pushes and pops must nest strictly.
 */
#include "windows/window_events.h"

#include <iostream>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "windows/open_windows.h"

namespace {

using HandlerKey = std::tuple<std::string, std::string, Event>;

// A function-local static, so the map exists on first use whatever the order of static
// initialisation.
std::map<HandlerKey, Handler>& handlers() {
    static std::map<HandlerKey, Handler> bound;
    return bound;
}

// One entry per handler running, innermost last, with the windows it asked to destroy. A
// nested event loop (a modal window, processing pending events) adds an entry of its own
// that holds nothing back: what is asked there outside any handler happens at once, since
// the handler that waits below it may not return before the loop has ended.
struct DestroysWaiting {
    // True only for entries pushed by NestedEventLoop; destroy_window never queues into these.
    bool nested_loop = false;
    std::vector<std::string> windows;
};

std::vector<DestroysWaiting>& destroys_waiting() {
    static std::vector<DestroysWaiting> waiting;
    return waiting;
}

// For window "main" with no control, this gives "main/(window)/" followed by the event's name.
std::string describe(std::string_view window, std::string_view control, Event event) {
    return std::string(window) + "/" + (control.empty() ? "(window)" : std::string(control)) + "/" +
           std::string(event_name(event));
}

}  // namespace

void bind_handler(std::string_view window, std::string_view control, Event event, Handler handler) {
    // Binding a key that is already bound replaces its handler.
    handlers()[{std::string(window), std::string(control), event}] = std::move(handler);
}

void clear_handlers() {
    handlers().clear();
}

// Collects every mismatch before throwing, so one message lists them all instead of only the
// first.
void check_bindings(const FormDefinition& form) {
    std::string problems;
    const auto bound = [&](const std::string& control, Event event) {
        return handlers().contains({form.window, control, event});
    };
    for (Event event : form.events) {
        if (!bound("", event)) problems += "\n  no handler for " + describe(form.window, "", event);
    }
    for (const ControlDefinition& control : form.controls) {
        for (Event event : control.events) {
            if (!bound(control.name, event)) {
                problems += "\n  no handler for " + describe(form.window, control.name, event);
            }
        }
    }
    // Handlers of other windows are skipped. A non-empty control name that finds no control is
    // reported. Otherwise the event must be among the found control's events, or among the
    // window's own events when no control is found.
    for (const auto& [key, handler] : handlers()) {
        const auto& [window, control_name, event] = key;
        if (window != form.window) continue;
        const ControlDefinition* control = form.control(control_name);
        if (!control_name.empty() && !control) {
            problems += "\n  a handler names no control: " + describe(window, control_name, event);
        } else if (!(control ? control->events : form.events).contains(event)) {
            problems += "\n  a handler for an event the definition does not bind: " +
                        describe(window, control_name, event);
        }
    }
    if (!problems.empty()) {
        throw std::runtime_error("window " + form.window + " cannot be loaded:" + problems);
    }
}

void dispatch_event(std::string_view window, std::string_view control, Event event,
                    const EventArgs& args) {
    const OpenWindow* open = find_open_window(window);
    // Once a window is closing, only will_be_destroyed still reaches it, so destroy_window_now can
    // run that one handler.
    if (!open || (open->closing && event != Event::will_be_destroyed)) return;
    const auto found = handlers().find({std::string(window), std::string(control), event});
    if (found == handlers().end()) return;
    // Rebinding the same key or clear_handlers would otherwise destroy the function while it runs.
    const Handler handler = found->second;  // a copy: the handler may bind others

    // Pushed before the call, so that a destroy the handler asks for is queued instead of pulling
    // its own window away under it.
    destroys_waiting().emplace_back();
    try {
        handler(args);
    } catch (const std::exception& error) {
        std::cerr << "memegrid: the handler of " << describe(window, control, event)
                  << " failed: " << error.what() << '\n';
    }
    // The entry is moved out and popped before destroying anything, because destroy_window_now
    // dispatches will_be_destroyed, which pushes entries of its own. A handler whose exception was
    // caught above still has its queued destroys carried out.
    const std::vector<std::string> destroys = std::move(destroys_waiting().back().windows);
    destroys_waiting().pop_back();
    for (const std::string& name : destroys)
        destroy_window_now(name);
}

void destroy_window(std::string_view window) {
    if (destroys_waiting().empty() || destroys_waiting().back().nested_loop) {
        destroy_window_now(window);
    } else {
        destroys_waiting().back().windows.emplace_back(window);
    }
}

NestedEventLoop::NestedEventLoop() {
    destroys_waiting().push_back({.nested_loop = true, .windows = {}});
}

// Pops whatever is on top, so every dispatch made inside the loop must already have popped its own
// entry.
NestedEventLoop::~NestedEventLoop() {
    destroys_waiting().pop_back();
}
