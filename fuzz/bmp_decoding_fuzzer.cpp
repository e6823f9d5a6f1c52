// The BMP decoder over any bytes that start as a BMP file: no picture, or one within the
// limits, whose first frame decoded alone is the same.
#include "fuzz/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    check_decoding(bytes, size, PictureFormat::bmp);
    return 0;
}
