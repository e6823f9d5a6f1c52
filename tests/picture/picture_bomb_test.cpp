// Crafted pictures of a few bytes that declare far more than they hold: each gives no
// picture, and decoding it never takes memory of the size it declares.
#include <gtest/gtest.h>
#include <zlib.h>

#include "pictures/picture_decoding.h"
#include "tests/picture/decoding_child.h"
#include "tests/picture/sample_pictures.h"

namespace {

void put_be32(ByteSet& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void put_le16(ByteSet& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_le32(ByteSet& bytes, std::size_t at, std::uint32_t value) {
    put_le16(bytes, at, static_cast<int>(value & 0xFFFF));
    put_le16(bytes, at + 2, static_cast<int>(value >> 16));
}

const std::vector<GifColour> two_colours = {{0, 0, 0}, {255, 255, 255}};

// A GIF of one-pixel frames; the screen's size is written over afterwards.
ByteSet gif_with_screen(int width, int height, int frames) {
    ByteSet gif =
        encode_gif(1, 1, two_colours, std::vector<GifFrameSpec>(frames, {0, 0, 1, 1, {1}, 4, 0}));
    put_le16(gif, 6, width);
    put_le16(gif, 8, height);
    return gif;
}

// The offset of the first frame's image descriptor in a GIF made by encode_gif.
std::size_t first_image_descriptor(const ByteSet& gif) {
    for (std::size_t at = 13 + 6; at < gif.size(); ++at) {
        if (gif[at] == 0x2C) return at;
    }
    return 0;
}

ByteSet gif_with_huge_frame() {
    ByteSet gif = encode_gif(1, 1, two_colours, {{0, 0, 1, 1, {1}, 0, 0}});
    const std::size_t frame = first_image_descriptor(gif);
    put_le16(gif, frame + 5, 16384);
    put_le16(gif, frame + 7, 16384);
    return gif;
}

ByteSet png_declaring(std::uint32_t width, std::uint32_t height) {
    ByteSet png = encode_png(solid_bitmap(1, 1, {0, 0, 0, 255}));
    // The size lies in the header chunk, whose checksum (over its kind and 13 data bytes)
    // is made anew, so that only the size lies.
    put_be32(png, 16, width);
    put_be32(png, 20, height);
    put_be32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

ByteSet jpeg_declaring(int width, int height) {
    ByteSet jpeg = encode_jpeg(solid_bitmap(8, 8, {10, 20, 30, 255}));
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

ByteSet bmp_declaring(int width, int height) {
    ByteSet bmp = encode_bmp(solid_bitmap(2, 2, {0, 0, 0, 255}));
    put_le32(bmp, 18, static_cast<std::uint32_t>(width));
    put_le32(bmp, 22, static_cast<std::uint32_t>(height));
    return bmp;
}

// A run-length BMP whose data is one run and the end-of-picture mark: complete, however
// large it says it is.
ByteSet run_length_bmp_declaring(int width, int height) {
    ByteSet bmp = two_row_rle_bmp({1, 2, 3, 255}, {4, 5, 6, 255});
    put_le32(bmp, 18, static_cast<std::uint32_t>(width));
    put_le32(bmp, 22, static_cast<std::uint32_t>(height));
    return bmp;
}

ByteSet cut(ByteSet bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Cut after the last frame's first data bytes: thousands of frames, then an end too soon.
ByteSet cut_in_last_frame(ByteSet gif) {
    gif.resize(gif.size() - 3);
    return gif;
}

TEST(PictureBomb, EveryKindOfLieGivesNoPictureWithoutTakingWhatItDeclares) {
    const ByteSet png_8192 = png_declaring(8192, 8192);
    const ByteSet jpeg_16000 = jpeg_declaring(16000, 16000);
    const struct {
        const char* lie;
        ByteSet bytes;
        long budget_kib;  // what decoding it may add to the peak at most
    } bombs[] = {
        // Sizes beyond the limits, refused from the header: nothing of the size is taken.
        {"gif: a 65535 x 65535 screen", gif_with_screen(65535, 65535, 1), 4096},
        {"gif: an 8000 x 8000 screen", gif_with_screen(8000, 8000, 1), 4096},
        {"gif: a 16384 x 16384 frame on a 1 x 1 screen", gif_with_huge_frame(), 4096},
        {"gif: 3000 frames on an 8000 x 8000 screen", gif_with_screen(8000, 8000, 3000), 4096},
        {"png: 65535 x 65535", png_declaring(65535, 65535), 4096},
        {"png: 8192 x 8192", png_8192, 4096},
        {"jpeg: 16000 x 16000", jpeg_16000, 4096},
        {"jpeg: 65500 x 65500", jpeg_declaring(65500, 65500), 4096},
        {"bmp: 30000 x 30000", bmp_declaring(30000, 30000), 4096},
        {"bmp: 7000 x 7000 of run-length data", run_length_bmp_declaring(7000, 7000), 4096},
        // Sizes within the limits, but the data ends early: the pictures' own memory at most.
        {"gif: 3000 frames on a 4000 x 4000 screen, cut in the last",
         cut_in_last_frame(gif_with_screen(4000, 4000, 3000)), 72 * 1024},
        {"gif: cut after the screen", cut(gif_with_screen(4000, 4000, 1), 13 + 6), 4096},
        {"png: 4000 x 4000, cut after the header", cut(png_declaring(4000, 4000), 33), 4096},
        {"jpeg: 4000 x 4000, cut after the frame header",
         cut(jpeg_declaring(4000, 4000), jpeg_declaring(4000, 4000).size() / 2), 72 * 1024},
        {"bmp: 4000 x 4000, cut after the header", cut(bmp_declaring(4000, 4000), 54), 4096},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.lie);
        EXPECT_LT(bomb.bytes.size(), 100'000u);
        const DecodingOutcome outcome = decode_in_child(bomb.bytes);
        EXPECT_FALSE(outcome.picture);
        EXPECT_FALSE(outcome.still);
        EXPECT_GE(outcome.peak_added_kib, 0) << "the decoding child failed";
        EXPECT_LE(outcome.peak_added_kib, bomb.budget_kib);
    }
}

TEST(PictureBomb, EmptyBytesAreNoPictureOfAnyKind) {
    for (const char* start : {"", "G", "GIF", "GIF89a", "\x89PNG", "BM"}) {
        const ByteSet bytes = byte_set_from(start);
        EXPECT_FALSE(decode_picture(bytes).has_value()) << start;
        EXPECT_FALSE(picture_object_from_bytes(bytes).has_bitmap()) << start;
    }
}

TEST(PictureBomb, APictureWithinTheBudgetDecodesAndOneBeyondIsRefused) {
    // A 16384 x 1024 screen alone is the whole budget; its frame's colour indexes go beyond.
    // A row less leaves room for them.
    ASSERT_EQ(std::int64_t{16384} * 1024 * 4, max_decoded_bytes);
    const std::optional<PictureBitmap> widest =
        picture_object_from_bytes(gif_with_screen(16384, 1023, 1)).bitmap;
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->width, 16384);
    EXPECT_FALSE(picture_object_from_bytes(gif_with_screen(16384, 1024, 1)).has_bitmap());
}

}  // namespace
