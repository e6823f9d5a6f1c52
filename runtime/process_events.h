// Processing pending window events from inside a long routine, so the window repaints and
// further events arrive during a load. The window layer installs the real pump; without
// one (in tests of pure logic) the call does nothing but can be counted through a hook.
#pragma once

#include <functional>

void process_events();
// Replaces the pump; returns the previous one so a test can restore it.
std::function<void()> set_process_events_hook(std::function<void()> hook);
