// While a network exchange waits, the windows repaint but run no handler of the program:
// input that arrives meanwhile is held back and delivered, in its order, where events are
// processed next (process_events, a modal window's loop, the message loop), as it came: a
// click acts if its button takes it then. A press on a picture box whose picture changed
// meanwhile is dropped, and a press whose button came up before its delivery starts no
// window move. A left press that the test set here accepts ends the wait at once: that
// exchange and every later one are abandoned, since the press is to end the program, and
// the press itself is delivered like any other. Qt-free; implemented in windows/.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/window.h"

// window, control (empty: the window itself) and the point within it.
using AbandoningPress =
    std::function<bool(std::string_view window, std::string_view control, const EventArgs& at)>;
void set_abandoning_press(AbandoningPress test);
