// Handlers bound by window, control and event, and their dispatch. A destroy asked for
// while a handler runs waits until that handler has returned.
#pragma once

#include <string_view>

#include "runtime/window.h"
#include "windows/form_definition.h"

// Throws std::runtime_error naming every event the definition binds without a handler and
// every handler of the window whose control or event the definition does not bind.
void check_bindings(const FormDefinition& form);

// Runs the bound handler of an open window's control (control empty: the window's own),
// if there is one. Exceptions a handler lets out are reported on stderr and go no further,
// since they must not cross the event loop.
void dispatch_event(std::string_view window, std::string_view control, Event event,
                    const EventArgs& args = {});

// Closes an open window now: its owned windows first, then its will_be_destroyed event;
// ends the message loop when it was the last window.
void destroy_window_now(std::string_view window);

// Marks the time an event loop runs inside a handler (a modal window's loop, processing
// pending events): a destroy asked for there outside any handler takes effect at once
// instead of waiting for the handler below, which cannot return before the loop ends.
class NestedEventLoop {
  public:
    NestedEventLoop();
    ~NestedEventLoop();
    NestedEventLoop(const NestedEventLoop&) = delete;
    NestedEventLoop& operator=(const NestedEventLoop&) = delete;
};
