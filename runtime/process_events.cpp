/*
 * Keeps one replaceable pump in a function-local static; process_events calls it only when one is
 * set.
 */
#include "runtime/process_events.h"

namespace {
std::function<void()>& pump() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void process_events() {
    if (pump()) pump()();
}

std::function<void()> set_process_events_hook(std::function<void()> hook) {
    std::function<void()> previous = std::move(pump());
    pump() = std::move(hook);
    return previous;
}
