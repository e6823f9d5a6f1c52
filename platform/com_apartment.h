// The COM initialisation count of the calling thread. There is no COM on Linux, but the
// program's code still initialises and uninitialises it in nested pairs (one pair for the
// life of each regular-expression object, one around the charset step of a page fetch), and
// that nesting is kept observable so that an unbalanced pair shows in tests.
#pragma once

// Raises the calling thread's initialisation depth by one (CoInitialize with no argument).
void com_init();
// Lowers it by one (CoUninitialize). Called at depth 0 it is counted but the depth stays 0.
void com_uninit();

struct ComApartmentCounters {
    int depth = 0;           // initialisations not yet undone
    long total_inits = 0;    // com_init calls on this thread since it started
    long total_uninits = 0;  // com_uninit calls on this thread since it started
};

// The counters of the calling thread; tests take two readings and compare them.
ComApartmentCounters com_apartment_counters();
