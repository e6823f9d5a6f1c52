// A BMP decodes only when its info header has a layout that is read the same way by the
// data check and by the reader, and its compression is one they know: any other header
// would let the reader hand out rows it never wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pictures/picture_decoding.h"

namespace {

// A 2 x 2 picture of 24-bit pixels, rows bottom-up and padded to four bytes, behind an info
// header of `header_size` bytes: the 12-byte one with 16-bit sizes, or the Windows fields
// padded with zeros to the size.
ByteSet bmp_with_header(std::uint32_t header_size, std::uint32_t compression = 0) {
    const std::uint8_t pixels[] = {1, 2, 3, 4,  5,  6,  0, 0,   // bottom row
                                   7, 8, 9, 10, 11, 12, 0, 0};  // top row
    const std::uint32_t data_offset = 14 + header_size;
    ByteSet bytes = {'B', 'M'};
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(data_offset + sizeof pixels, 4), put(0, 4), put(data_offset, 4);
    put(header_size, 4);
    if (header_size == 12) {
        put(2, 2), put(2, 2), put(1, 2), put(24, 2);
    } else {
        put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(compression, 4), put(sizeof pixels, 4);
        bytes.resize(14 + header_size, 0);
    }
    bytes.insert(bytes.end(), std::begin(pixels), std::end(pixels));
    return bytes;
}

// A 2 x 2 picture of 8-bit colour indexes 0 to 3 (the same colours as above) behind a
// 40-byte header that says `colours_used` and a colour table of four entries; the pixels
// follow the table, where the data offset points.
ByteSet bmp_with_colour_table(std::uint32_t colours_used) {
    const std::uint8_t table[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    const std::uint8_t indexes[] = {0, 1, 0, 0, 2, 3, 0, 0};
    const std::uint32_t data_offset = 14 + 40 + sizeof table;
    ByteSet bytes = {'B', 'M'};
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(data_offset + sizeof indexes, 4), put(0, 4), put(data_offset, 4);
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(8, 2), put(0, 4), put(sizeof indexes, 4);
    put(0, 4), put(0, 4), put(colours_used, 4), put(0, 4);
    bytes.insert(bytes.end(), std::begin(table), std::end(table));
    bytes.insert(bytes.end(), std::begin(indexes), std::end(indexes));
    return bytes;
}

// The file of the fuzzing finding: 55 bytes, a 41-byte info header whose 16-bit reading
// gives a 4 x 4 picture of 24-bit pixels and whose 32-bit reading an unknown compression;
// no pixel data at all.
ByteSet short_header_without_data() {
    ByteSet bytes = {'B', 'M', 55, 0, 0, 0, 0, 0, 0, 0, 55, 0,  0,
                     0,   41,  0,  0, 0, 4, 0, 4, 0, 1, 0,  24, 0};
    bytes.resize(55, 0);
    bytes[30] = 7;  // compression
    return bytes;
}

TEST(BmpHeader, OnlyLayoutsAndCompressionsBothSidesReadGiveAPicture) {
    const struct {
        std::string name;
        ByteSet bytes;
        bool decodes;
    } cases[] = {
        {"12-byte header", bmp_with_header(12), true},
        {"40-byte header", bmp_with_header(40), true},
        {"108-byte header", bmp_with_header(108), true},
        {"124-byte header", bmp_with_header(124), true},
        {"64-byte header", bmp_with_header(64), true},
        // Sizes the reader takes for the 12-byte layout while their fields are 32-bit, the
        // 52- and 56-byte Windows headers among them.
        {"41-byte header", bmp_with_header(41), false},
        {"52-byte header", bmp_with_header(52), false},
        {"56-byte header", bmp_with_header(56), false},
        {"63-byte header", bmp_with_header(63), false},
        {"16-byte header", bmp_with_header(16), false},
        {"the fuzzing finding", short_header_without_data(), false},
        // Compressions that neither side reads: JPEG, PNG, and values no file should hold.
        {"JPEG compression", bmp_with_header(40, 4), false},
        {"PNG compression", bmp_with_header(40, 5), false},
        {"compression 7", bmp_with_header(40, 7), false},
        {"compression 0x7FFFFFFF", bmp_with_header(40, 0x7FFFFFFF), false},
        // The reader takes the whole colour table the header announces before the pixels,
        // whatever the data offset says.
        {"colour table of the colours used", bmp_with_colour_table(4), true},
        {"colour table running into the pixels", bmp_with_colour_table(6), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DecodedPicture> picture = decode_picture(c.bytes);
        ASSERT_EQ(picture.has_value(), c.decodes);
        if (!picture) continue;
        ASSERT_EQ(picture->width, 2);
        ASSERT_EQ(picture->height, 2);
        const ByteSet expected = {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255};
        EXPECT_EQ(picture->frames.front().bgra, expected);
    }
}

}  // namespace
