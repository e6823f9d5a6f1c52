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

inline ByteSet fuzz_bytes(const std::uint8_t* bytes, std::size_t size) {
    return ByteSet(bytes, bytes + size);
}
