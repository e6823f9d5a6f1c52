// The GIF decoder over any bytes: no picture, or one within the limits, and a first-frame
// decoding that agrees with the whole one on the first frame.
#include "fuzz/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const ByteSet data = fuzz_bytes(bytes, size);
    const auto whole = decode_gif(data, false);
    check_picture_limits(whole);
    const auto first = decode_gif(data, true);
    check_picture_limits(first);
    if (whole && first) {
        FUZZ_REQUIRE(first->frames.size() == 1);
        FUZZ_REQUIRE(first->frames.front().bgra == whole->frames.front().bgra);
    }
    return 0;
}
