// Animated GIFs: every frame composited onto the logical screen with transparency and
// disposal applied, each with its delay.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include "pictures/gif_frame_reader.h"
#include "pictures/picture_decoding.h"
#include "tests/picture/sample_pictures.h"

namespace {

const std::vector<GifColour> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr Bgra red{0, 0, 255, 255}, green{0, 255, 0, 255}, blue{255, 0, 0, 255},
    white{255, 255, 255, 255}, clear{0, 0, 0, 0};
constexpr std::uint8_t R = 0, G = 1, B = 2, W = 3;

// The frame's pixels as rows of colours, for whole-frame comparisons.
std::vector<std::vector<Bgra>> rows_of(const PictureBitmap& frame) {
    std::vector<std::vector<Bgra>> rows(frame.height);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            rows[y].push_back(pixel_at(frame, x, y));
    }
    return rows;
}

TEST(GifDecoding, CompositesFramesWithTransparencyAndDisposal) {
    const ByteSet bytes =
        encode_gif(3, 3, palette,
                   {
                       // A red background that stays.
                       {0, 0, 3, 3, std::vector<std::uint8_t>(9, R), 20, DISPOSE_DO_NOT},
                       // A green square with one transparent pixel, cleared after it is shown.
                       {1, 1, 2, 2, {G, W, G, G}, 0, DISPOSE_BACKGROUND, W},
                       // A blue corner, put back to what was there after it is shown.
                       {0, 0, 1, 1, {B}, 5, DISPOSE_PREVIOUS},
                       // A white pixel on what the previous frame left.
                       {2, 0, 1, 1, {W}, 1, DISPOSAL_UNSPECIFIED},
                   });
    const std::optional<DecodedPicture> picture = decode_picture(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 3);
    EXPECT_TRUE(picture->animated());
    ASSERT_EQ(picture->frames.size(), 4u);

    using Rows = std::vector<std::vector<Bgra>>;
    EXPECT_EQ(rows_of(picture->frames[0]),
              (Rows{{red, red, red}, {red, red, red}, {red, red, red}}));
    EXPECT_EQ(rows_of(picture->frames[1]),
              (Rows{{red, red, red}, {red, green, red}, {red, green, green}}));
    EXPECT_EQ(rows_of(picture->frames[2]),
              (Rows{{blue, red, red}, {red, clear, clear}, {red, clear, clear}}));
    EXPECT_EQ(rows_of(picture->frames[3]),
              (Rows{{red, red, white}, {red, clear, clear}, {red, clear, clear}}));

    // Delays of 0 and 1 hundredths play as browsers play them.
    std::vector<int> delays;
    for (const PictureFrame& frame : picture->frames)
        delays.push_back(frame.delay_ms);
    EXPECT_EQ(delays, (std::vector<int>{200, 100, 50, 100}));
}

// A player reads again, one at a time, frames it did not keep: they are the frames the
// decoding gave, disposal and delays and all, and the reader stops where it stopped.
TEST(GifDecoding, TheFrameReaderGivesTheDecodedFramesOneAtATime) {
    const ByteSet disposals =
        encode_gif(3, 3, palette,
                   {{0, 0, 3, 3, std::vector<std::uint8_t>(9, R), 20, DISPOSE_DO_NOT},
                    {1, 1, 2, 2, {G, W, G, G}, 0, DISPOSE_BACKGROUND, W},
                    {0, 0, 1, 1, {B}, 5, DISPOSE_PREVIOUS},
                    {2, 0, 1, 1, {W}, 1, DISPOSAL_UNSPECIFIED}});
    std::vector<GifFrameSpec> specs(max_picture_frames + 5, GifFrameSpec{0, 0, 1, 1, {G}, 4, 0});
    const ByteSet too_many = encode_gif(1, 1, palette, specs);
    for (const ByteSet& bytes : {disposals, too_many}) {
        const std::optional<DecodedPicture> decoded = decode_picture(bytes);
        ASSERT_TRUE(decoded.has_value());
        GifFrameReader reader(bytes);
        for (const PictureFrame& expected : decoded->frames) {
            const PictureFrame* read = reader.next();
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(rows_of(*read), rows_of(expected));
            EXPECT_EQ(read->delay_ms, expected.delay_ms);
        }
        EXPECT_EQ(reader.next(), nullptr);
        EXPECT_EQ(reader.next(), nullptr);
    }

    // Bytes cut inside the last frame give the frames before it; bytes that hold no GIF,
    // none.
    const ByteSet cut(disposals.begin(), disposals.end() - 3);
    GifFrameReader cut_reader(cut);
    int frames_read = 0;
    while (cut_reader.next())
        ++frames_read;
    EXPECT_EQ(frames_read, 3);
    const ByteSet png = byte_set_from("\x89PNG\r\n\x1a\n");
    EXPECT_EQ(GifFrameReader(png).next(), nullptr);
}

TEST(GifDecoding, InterlacedRowsComeBackInPictureOrder) {
    std::vector<std::uint8_t> indexes;
    for (int y = 0; y < 11; ++y)
        indexes.insert(indexes.end(), {std::uint8_t(y % 4), W});
    const std::optional<DecodedPicture> picture =
        decode_picture(encode_gif(2, 11, palette, {{0, 0, 2, 11, indexes, 30, 0, -1, true}}));
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->frames[0].delay_ms, 0) << "a still GIF has no delay";
    const Bgra by_index[] = {red, green, blue, white};
    for (int y = 0; y < 11; ++y) {
        EXPECT_EQ(pixel_at(picture->frames[0], 0, y), by_index[y % 4]) << "row " << y;
        EXPECT_EQ(pixel_at(picture->frames[0], 1, y), white) << "row " << y;
    }
}

TEST(GifDecoding, FramesOutsideTheScreenAreCutAndAFirstFrameLargerThanItGrowsIt) {
    const std::optional<DecodedPicture> grown =
        decode_picture(encode_gif(1, 1, palette, {{0, 0, 2, 2, {R, G, B, W}, 10, 0}}));
    ASSERT_TRUE(grown.has_value());
    EXPECT_EQ(grown->width, 2);
    EXPECT_EQ(grown->height, 2);
    EXPECT_EQ(pixel_at(grown->frames[0], 1, 1), white);

    const std::optional<DecodedPicture> cut = decode_picture(encode_gif(
        2, 2, palette,
        {{0, 0, 2, 2, {R, R, R, R}, 10, 0}, {1, 1, 3, 3, std::vector<std::uint8_t>(9, B), 10, 0}}));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->width, 2);
    EXPECT_EQ(rows_of(cut->frames[1]), (std::vector<std::vector<Bgra>>{{red, red}, {red, blue}}));
}

TEST(GifDecoding, AMissingTrailerStillGivesEveryCompleteFrame) {
    ByteSet bytes = encode_gif(1, 1, palette, {{0, 0, 1, 1, {R}, 10, 0}, {0, 0, 1, 1, {G}, 10, 0}});
    ASSERT_EQ(bytes.back(), ';');
    bytes.pop_back();
    const std::optional<DecodedPicture> picture = decode_picture(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->frames.size(), 2u);
}

TEST(GifDecoding, KeepsAtMostTheFrameLimitAndTheFirstFrameForAStillObject) {
    std::vector<GifFrameSpec> frames(max_picture_frames + 5, GifFrameSpec{0, 0, 1, 1, {G}, 4, 0});
    frames.front().indexes = {R};
    const ByteSet bytes = encode_gif(1, 1, palette, frames);
    const std::optional<DecodedPicture> picture = decode_picture(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->frames.size(), static_cast<std::size_t>(max_picture_frames));

    const PictureObject still = picture_object_from_bytes(bytes);
    ASSERT_TRUE(still.has_bitmap());
    EXPECT_EQ(still.bitmap->width, 1);
    EXPECT_EQ(pixel_at(*still.bitmap, 0, 0), red);
}

TEST(GifDecoding, AFrameBeyondThePixelBudgetIsDroppedWithoutDecodingIt) {
    ByteSet bytes = encode_gif(1, 1, palette, {{0, 0, 1, 1, {R}, 10, 0}});
    bytes.pop_back();  // the trailer
    // A 65535 x 65535 frame whose few data bytes could never fill it.
    const std::uint8_t huge_frame[] = {0x2C, 0, 0, 0, 0,    0xFF, 0xFF, 0xFF,
                                       0xFF, 0, 2, 2, 0x44, 0x01, 0};
    bytes.insert(bytes.end(), std::begin(huge_frame), std::end(huge_frame));
    bytes.push_back(';');
    const std::optional<DecodedPicture> picture = decode_picture(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->width, 1);
}

}  // namespace
