// The BMP decoder over any bytes: no picture, or one within the limits.
#include "fuzz/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const ByteSet data = fuzz_bytes(bytes, size);
    check_picture_limits(decode_bmp(data));
    return 0;
}
