// The TIFF decoder over any bytes that start as a TIFF file: no picture, or one within the
// limits whose pixels were all written, whose first frame decoded alone is the same.
#include "fuzz/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    check_decoding(bytes, size, PictureFormat::tiff);
    return 0;
}
