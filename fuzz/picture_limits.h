// What every picture decoder must give, whatever bytes it reads: nothing, or a picture
// within the size limits whose frames all have its size and hold all their pixels, every
// one of them written by the decoder.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstring>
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

// Pixels that no decoder wrote hold whatever the allocator left in fresh memory. AddressSanitizer
// fills every block it hands out by malloc or new with one byte (0xBE here, the whole block,
// not only its first 4 KiB); while `FreshMemoryFill` is alive, a malloc hook overwrites
// each such block with another byte. A picture decoded once each way gives the same pixels
// only when every pixel was written. The hook leaves alone blocks that do not start with
// the sanitizer's byte: calloc's blocks, which must stay zero and which the sanitizer does
// not fill (a small one is zeroed after the hook anyway, a large one is fresh zero pages).
// The sanitizer's own fill is set once for the process, so it cannot differ between two
// decodes; MemorySanitizer would need Qt and the picture libraries built with it.
extern "C" const char* __asan_default_options() {
    return "malloc_fill_byte=190:max_malloc_fill_size=2147483647";
}

class FreshMemoryFill {
  public:
    static constexpr unsigned char sanitizer_fill = 190;
    static constexpr unsigned char other_fill = 0x5A;

    FreshMemoryFill() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(fill, on_free);
        FUZZ_REQUIRE(installed);
        active() = true;
    }
    ~FreshMemoryFill() { active() = false; }
    FreshMemoryFill(const FreshMemoryFill&) = delete;
    FreshMemoryFill& operator=(const FreshMemoryFill&) = delete;

  private:
    static bool& active() {
        static bool on = false;
        return on;
    }
    static void fill(const volatile void* block, std::size_t size) {
        if (!active() || size == 0) return;
        auto* bytes = const_cast<unsigned char*>(static_cast<const volatile unsigned char*>(block));
        if (bytes[0] == sanitizer_fill) std::memset(bytes, other_fill, size);
    }
    static void on_free(const volatile void*) {}
};

inline void check_same_pixels(const std::optional<DecodedPicture>& one,
                              const std::optional<DecodedPicture>& other) {
    FUZZ_REQUIRE(one.has_value() == other.has_value());
    if (!one) return;
    FUZZ_REQUIRE(one->frames.size() == other->frames.size());
    for (std::size_t i = 0; i < one->frames.size(); ++i)
        FUZZ_REQUIRE(one->frames[i].bgra == other->frames[i].bgra);
}

// Decodes bytes of one kind the way the program does, through the kind that their first
// bytes tell, as a whole picture and as its first frame only, the second time and the
// first frame in memory filled otherwise; bytes of other kinds are left to their own
// targets.
inline void check_decoding(const std::uint8_t* bytes, std::size_t size, PictureFormat kind) {
    const ByteSet data(bytes, bytes + size);
    if (picture_format_of(data) != kind) return;
    const std::optional<DecodedPicture> whole = decode_picture(data);
    check_picture_limits(whole);
    std::optional<PictureBitmap> first;
    {
        const FreshMemoryFill other_fill;
        check_same_pixels(whole, decode_picture(data));
        first = decode_first_frame(data);
    }
    if (!first) return;
    FUZZ_REQUIRE(picture_size_allowed(first->width, first->height));
    FUZZ_REQUIRE(static_cast<std::int64_t>(first->bgra.size()) ==
                 std::int64_t{4} * first->width * first->height);
    if (whole) FUZZ_REQUIRE(first->bgra == whole->frames.front().bgra);
}
