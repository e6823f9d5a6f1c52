// Truncated, corrupt and oversized pictures of every kind give no picture and never crash.
#include <gtest/gtest.h>

#include <random>

#include "pictures/picture_decoding.h"
#include "tests/picture/sample_pictures.h"

namespace {

struct Sample {
    const char* name;
    ByteSet bytes;
    std::size_t trailer = 0;  // bytes after the pixel data: end marks, final checksum chunk
};

std::vector<Sample> samples() {
    const PictureBitmap bitmap = gradient_bitmap(6, 5, true);
    const std::vector<GifColour> palette = {{255, 0, 0}, {0, 255, 0}};
    const std::vector<std::uint8_t> indexes(30, 1);
    return {
        {"png", encode_png(bitmap), 12},
        {"jpeg", encode_jpeg(bitmap), 2},
        {"bmp", encode_bmp(bitmap), 0},
        {"run-length bmp", two_row_rle_bmp({1, 2, 3, 255}, {4, 5, 6, 255}), 0},
        {"gif",
         encode_gif(6, 5, palette,
                    {{0, 0, 6, 5, indexes, 10, 0}, {1, 1, 2, 2, {0, 0, 0, 0}, 10, 0}}),
         2},
        {"ico", encode_with_qt(bitmap, "ICO"), 0},
        {"tiff", encode_with_qt(bitmap, "TIFF"), 0},
    };
}

ByteSet cut(const ByteSet& bytes, std::size_t size) {
    return ByteSet(bytes.begin(), bytes.begin() + size);
}

TEST(BrokenPicture, TruncatedFilesOfEachKindGiveNoPicture) {
    for (const Sample& sample : samples()) {
        ASSERT_TRUE(decode_picture(sample.bytes).has_value()) << sample.name;
        // Cut in the header, in the middle, and one byte short of the whole pixel data.
        const std::size_t sizes[] = {3, 20, sample.bytes.size() / 2,
                                     sample.bytes.size() - sample.trailer - 1};
        for (std::size_t size : sizes) {
            SCOPED_TRACE(std::string(sample.name) + " cut to " + std::to_string(size));
            const ByteSet truncated = cut(sample.bytes, size);
            EXPECT_FALSE(decode_picture(truncated).has_value());
            EXPECT_FALSE(picture_object_from_bytes(truncated).has_bitmap());
        }
    }
}

TEST(BrokenPicture, CorruptFilesOfEachKindGiveNoPicture) {
    const std::vector<Sample> all = samples();
    auto with = [&](std::size_t which, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        ByteSet changed = all[which].bytes;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + at);
        return changed;
    };
    const std::vector<Sample> corrupt = {
        // A changed pixel byte no longer matches the chunk's checksum.
        {"png checksum", with(0, all[0].bytes.size() - 20, {0x55, 0xAA})},
        // The frame header claims 0 components.
        {"jpeg frame header",
         [&] {
             ByteSet b = all[1].bytes;
             for (std::size_t i = 2; i + 9 < b.size(); ++i) {
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) b[i + 9] = 0;
             }
             return b;
         }()},
        // The pixel data is said to start beyond the end of the file.
        {"bmp pixel offset", with(2, 10, {0xFF, 0xFF, 0xFF, 0x7F})},
        // An unknown block kind where the first frame should start.
        {"gif record kind", with(4, 13 + 6, {0x77})},
        {"unknown kind", byte_set_from("\x89PNX\r\n\x1a\n and then some")},
    };
    for (const Sample& sample : corrupt) {
        SCOPED_TRACE(sample.name);
        EXPECT_FALSE(decode_picture(sample.bytes).has_value());
    }
}

TEST(BrokenPicture, AbsurdSizesAreRefusedBeforePixelsAreRead) {
    // A wide strip compresses to a few bytes; one pixel more than the limit is refused.
    const ByteSet widest = encode_png(solid_bitmap(max_picture_side, 1, {0, 0, 0, 255}));
    EXPECT_TRUE(decode_picture(widest).has_value());
    EXPECT_FALSE(decode_picture(encode_png(solid_bitmap(max_picture_side + 1, 1, {0, 0, 0, 255})))
                     .has_value());
    EXPECT_FALSE(decode_picture(encode_jpeg(solid_bitmap(max_picture_side + 8, 8, {0, 0, 0, 255})))
                     .has_value());

    // A GIF whose screen claims 65535 x 65535 around a one-pixel frame.
    ByteSet gif = encode_gif(1, 1, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 1, 1, {0}, 0, 0}});
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    EXPECT_FALSE(decode_picture(gif).has_value());

    // A BMP whose header claims 30000 x 30000 pixels.
    ByteSet bmp = encode_bmp(solid_bitmap(2, 2, {0, 0, 0, 255}));
    const std::uint8_t side[] = {0x30, 0x75, 0, 0};
    std::copy(std::begin(side), std::end(side), bmp.begin() + 18);
    std::copy(std::begin(side), std::end(side), bmp.begin() + 22);
    EXPECT_FALSE(decode_picture(bmp).has_value());

    // A TIFF whose first directory claims 30000 x 30000 pixels (width and length tags).
    ByteSet tiff = encode_with_qt(solid_bitmap(2, 2, {0, 0, 0, 255}), "TIFF");
    ASSERT_EQ(tiff[0], 'I');  // little-endian, as Qt writes it
    const auto read = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | tiff[at + i];
        return value;
    };
    const std::size_t directory = read(4, 4);
    int patched = 0;
    for (std::uint32_t i = 0, entries = read(directory, 2); i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (read(entry, 2) != 256 && read(entry, 2) != 257) continue;
        tiff[entry + 8] = 0x30, tiff[entry + 9] = 0x75;  // 30000, a SHORT or a LONG
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    EXPECT_FALSE(decode_picture(tiff).has_value());
}

// Random damage to valid pictures: whatever the decoders make of it must be a whole picture
// (the sanitizer build turns any bad memory access into a failure).
TEST(BrokenPicture, RandomDamageGivesNoPictureOrAConsistentOne) {
    std::mt19937 random(20240601);
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        for (int round = 0; round < 300; ++round) {
            ByteSet damaged = sample.bytes;
            const int changes = 1 + round % 4;
            for (int i = 0; i < changes; ++i) {
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            }
            if (round % 3 == 0) damaged.resize(random() % damaged.size() + 1);
            const std::optional<DecodedPicture> picture = decode_picture(damaged);
            if (!picture) continue;
            ASSERT_FALSE(picture->frames.empty());
            for (const PictureFrame& frame : picture->frames) {
                ASSERT_EQ(frame.width, picture->width);
                ASSERT_EQ(frame.height, picture->height);
                ASSERT_EQ(frame.bgra.size(), std::size_t{4} * frame.width * frame.height);
            }
        }
    }
}

}  // namespace
