// The GIF decoder over any bytes that start as a GIF file: no picture, or one within the
// limits, whose first frame decoded alone is the same, and whose frames read one at a time
// are the same too.
#include "fuzz/picture_limits.h"
#include "pictures/gif_frame_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    check_decoding(bytes, size, PictureFormat::gif);
    const ByteSet data(bytes, bytes + size);
    if (picture_format_of(data) != PictureFormat::gif) return 0;
    const std::optional<DecodedPicture> whole = decode_picture(data);
    if (!whole) return 0;
    GifFrameReader reader(data);
    for (const PictureFrame& frame : whole->frames) {
        const PictureFrame* read = reader.next();
        FUZZ_REQUIRE(read != nullptr && read->width == frame.width && read->bgra == frame.bgra);
        FUZZ_REQUIRE(!whole->animated() || read->delay_ms == frame.delay_ms);
    }
    return 0;
}
