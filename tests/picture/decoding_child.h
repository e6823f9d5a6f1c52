// Decoding picture bytes in a child process of its own, whose peak resident memory and CPU
// time start from where it is, so that what one decoding takes shows however much earlier
// tests took.
#pragma once

#include "runtime/byte_set.h"

struct DecodingOutcome {
    bool picture = true;       // the frames decoded as a picture box decodes them
    bool still = true;         // the still picture object has a bitmap
    long peak_added_kib = -1;  // -1 when the child failed
    double cpu_seconds = -1;   // user and system time of both decodings
};

DecodingOutcome decode_in_child(const ByteSet& bytes);
