#include "platform/com_apartment.h"

namespace {

// COM initialisation is per thread, so the counts are too.
thread_local ComApartmentCounters counters;

}  // namespace

void com_init() {
    ++counters.depth;
    ++counters.total_inits;
}

void com_uninit() {
    if (counters.depth > 0) --counters.depth;
    ++counters.total_uninits;
}

ComApartmentCounters com_apartment_counters() {
    return counters;
}
