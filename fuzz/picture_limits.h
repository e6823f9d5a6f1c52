// What every picture decoder must give, whatever bytes it reads: nothing, or a picture
// within the size limits whose frames all have its size and hold all their pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "fuzz/fuzz_check.h"
#include "pictures/picture_decoders.h"

inline void check_picture_limits(const std::optional<DecodedPicture>& picture) {
    if (!picture) return;
    const std::int64_t width = picture->width;
    const std::int64_t height = picture->height;
    FUZZ_REQUIRE(width > 0 && height > 0);
    FUZZ_REQUIRE(width <= max_picture_side && height <= max_picture_side);
    FUZZ_REQUIRE(width * height <= max_picture_pixels);
    FUZZ_REQUIRE(!picture->frames.empty());
    FUZZ_REQUIRE(picture->frames.size() <= static_cast<std::size_t>(max_picture_frames));
    if (picture->animated()) {
        // Each frame kept is at least its composited copy of the whole picture.
        const auto frames = static_cast<std::int64_t>(picture->frames.size());
        FUZZ_REQUIRE(frames * width * height <= max_animation_pixels);
    }
    for (const PictureFrame& frame : picture->frames) {
        FUZZ_REQUIRE(frame.width == width && frame.height == height);
        FUZZ_REQUIRE(static_cast<std::int64_t>(frame.bgra.size()) == 4 * width * height);
        FUZZ_REQUIRE(frame.delay_ms >= 0);
    }
}

// Decodes bytes of one kind the way the program does, through the kind that their first
// bytes tell, as a whole picture and as its first frame only; bytes of other kinds are left
// to their own targets.
inline void check_decoding(const std::uint8_t* bytes, std::size_t size, PictureFormat kind) {
    const ByteSet data(bytes, bytes + size);
    if (picture_format_of(data) != kind) return;
    const std::optional<DecodedPicture> whole = decode_picture(data);
    check_picture_limits(whole);
    const std::optional<PictureBitmap> first = decode_first_frame(data);
    if (!first) return;
    FUZZ_REQUIRE(picture_size_allowed(first->width, first->height));
    FUZZ_REQUIRE(static_cast<std::int64_t>(first->bgra.size()) ==
                 std::int64_t{4} * first->width * first->height);
    if (whole) FUZZ_REQUIRE(first->bgra == whole->frames.front().bgra);
}
