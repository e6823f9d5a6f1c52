// Icon files whose directory or bitmap header lies give no picture, where Qt's reader would
// hand out rows it never wrote; honest icons, with or without a 32-bit picture's mask, decode.
#include <gtest/gtest.h>

#include <functional>

#include "pictures/picture_decoding.h"
#include "tests/picture/sample_pictures.h"

namespace {

void put_le(ByteSet& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The directory's one entry: its picture's length at 14, its offset at 18; the bitmap
// header follows the directory at 22.
constexpr std::size_t length_at = 14, offset_at = 18, header_at = 22;

// Found by fuzzing: the entry's offset points into the directory itself, whose bytes Qt then
// reads as a picture of another layout.
const ByteSet offset_into_the_directory = {
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x01, 0xff, 0xf8, 0x01, 0x00, 0x20, 0x00, 0x40, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00, 0x3b, 0x00, 0x02, 0xad,
    0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0x00, 0x00, 0x20,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x49, 0x49, 0x2a, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00,
    0x3b, 0x00, 0x02, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x49, 0x2a, 0x00, 0x08, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00};

TEST(IconCheck, OnlyIconsWhoseDirectoryAndHeaderHoldTogetherGiveAPicture) {
    const PictureBitmap bitmap = gradient_bitmap(6, 5, true);
    const ByteSet icon = encode_with_qt(bitmap, "ICO");
    ASSERT_EQ(icon[4], 1);                 // one picture
    ASSERT_EQ(icon[header_at], 40);        // stored as a bitmap
    ASSERT_EQ(icon[header_at + 14], 32);   // of 32 bits
    const std::size_t mask_bytes = 5 * 4;  // five rows of one padded 32-bit word

    struct Case {
        const char* name;
        std::function<void(ByteSet&)> change;
        bool picture;
    };
    const Case cases[] = {
        {"as written", [](ByteSet&) {}, true},
        {"a 32-bit picture without its mask",
         [&](ByteSet& b) {
             b.resize(b.size() - mask_bytes);
             put_le(b, length_at, static_cast<std::uint32_t>(b.size() - header_at), 4);
         },
         true},
        {"the offset into the directory", [](ByteSet& b) { put_le(b, offset_at, 6, 4); }, false},
        {"the picture said to run past the end",
         [](ByteSet& b) { put_le(b, length_at, static_cast<std::uint32_t>(b.size()), 4); }, false},
        {"pixel rows cut off",
         [&](ByteSet& b) {
             b.resize(b.size() - mask_bytes - 4);
             put_le(b, length_at, static_cast<std::uint32_t>(b.size() - header_at), 4);
         },
         false},
        {"an old 12-byte header", [](ByteSet& b) { put_le(b, header_at, 12, 4); }, false},
        {"a compressed bitmap", [](ByteSet& b) { put_le(b, header_at + 16, 1, 4); }, false},
        {"the entry wider than the bitmap", [](ByteSet& b) { b[6] = 7; }, false},
        {"the bitmap taller than the entry", [](ByteSet& b) { put_le(b, header_at + 8, 12, 4); },
         false},
        {"no picture in the directory", [](ByteSet& b) { put_le(b, 4, 0, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteSet changed = icon;
        c.change(changed);
        const std::optional<DecodedPicture> decoded = decode_picture(changed);
        ASSERT_EQ(decoded.has_value(), c.picture);
        if (decoded) {
            EXPECT_EQ(decoded->frames.front().bgra, bitmap.bgra);
        }
    }
    EXPECT_FALSE(decode_picture(offset_into_the_directory).has_value());
}

}  // namespace
