// Decoding at a reduced scale, for pictures shown smaller than they are, and the checks of
// downloads that decode at the smallest scale.
#include <gtest/gtest.h>

#include <string>

#include "pictures/picture_checks.h"
#include "pictures/picture_decoding.h"
#include "sample_pictures.h"

namespace {

// Outcome of decoding the first frame: whether decode_picture_frames reported success and the size
// of the frame it handed over.
struct Decoded {
    bool decoded = false;
    int width = 0, height = 0;
};

Decoded first_frame_shown_at(const ByteSet& bytes, ShownSize shown) {
    Decoded result;
    result.decoded = decode_picture_frames(
        bytes,
        [&](PictureFrame& frame) {
            result.width = frame.width;
            result.height = frame.height;
            // The callback returns false once the first frame's size is recorded, so the result
            // holds the first frame handed over.
            return false;
        },
        shown);
    return result;
}

// The 1600 x 800 JPEG is decoded at n eighths for the least n whose sides both reach the shown
// size: for 150 x 100, one eighth is 200 x 100; for 150 x 101 the height 100 falls one short, so
// two eighths give 400 x 200; for 500 x 300, two eighths (400) are too narrow and three give 600 x
// 300. A PNG ignores the shown size.
TEST(ReducedScale, AJpegIsDecodedAtTheSmallestEighthThatKeepsTheShownSize) {
    struct Case {
        const char* what;
        ByteSet bytes;
        ShownSize shown;
        int width, height;
    };
    const ByteSet big = encode_jpeg(gradient_bitmap(1600, 800, true));
    const ByteSet cmyk = encode_jpeg(gradient_bitmap(1600, 800, true), JpegKind::adobe_cmyk);
    const ByteSet big_png = encode_png(gradient_bitmap(1600, 800, true));
    const Case cases[] = {
        {"no shown size: the file's size", big, {}, 1600, 800},
        {"an eighth is large enough", big, {150, 100}, 200, 100},
        {"a side one pixel beyond an eighth", big, {150, 101}, 400, 200},
        {"three eighths", big, {500, 300}, 600, 300},
        {"exactly the file's size", big, {1600, 800}, 1600, 800},
        {"shown larger than the file", big, {3000, 3000}, 1600, 800},
        {"the smallest", big, {1, 1}, 200, 100},
        {"an Adobe CMYK picture too", cmyk, {150, 100}, 200, 100},
        {"a PNG at its own size", big_png, {150, 100}, 1600, 800},
        // Sides that do not divide by eight are rounded up, as libjpeg does.
        {"odd sides", encode_jpeg(gradient_bitmap(1001, 333, true)), {120, 40}, 126, 42},
    };
    for (const Case& c : cases) {
        const Decoded decoded = first_frame_shown_at(c.bytes, c.shown);
        EXPECT_TRUE(decoded.decoded) << c.what;
        EXPECT_EQ(decoded.width, c.width) << c.what;
        EXPECT_EQ(decoded.height, c.height) << c.what;
    }
}

// An 800 x 800 picture shown at 100 x 100 decodes at one eighth; corners and centre must keep the
// colour within 3 per channel and stay fully opaque.
TEST(ReducedScale, AReducedJpegShowsThePicturesColours) {
    const ByteSet bytes = encode_jpeg(solid_bitmap(800, 800, {40, 120, 200, 255}));
    std::optional<PictureBitmap> bitmap;
    decode_picture_frames(
        bytes,
        [&](PictureFrame& frame) {
            bitmap = frame;
            return false;
        },
        ShownSize{100, 100});
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width, 100);
    for (const auto& [x, y] : {std::pair{0, 0}, {50, 50}, {99, 99}}) {
        const Bgra pixel = pixel_at(*bitmap, x, y);
        EXPECT_NEAR(pixel.b, 40, 3);
        EXPECT_NEAR(pixel.g, 120, 3);
        EXPECT_NEAR(pixel.r, 200, 3);
        EXPECT_EQ(pixel.a, 255);
    }
}

// The check decodes at the smallest scale and still reads every byte: what the whole
// decoding refuses, it refuses.
TEST(PictureChecks, KeepExactlyTheBytesThatDecode) {
    const ByteSet jpeg = encode_jpeg(gradient_bitmap(1200, 900, true));
    const ByteSet png = encode_png(gradient_bitmap(300, 200, false));
    // Two thirds of the JPEG, which the expectations below require to be refused.
    const ByteSet cut_jpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3));
    const ByteSet cut_png(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    // The first 700 JPEG bytes then 0x55 filler up to the whole JPEG's length, so the header is
    // intact and the size unchanged.
    ByteSet junk_after_header(jpeg.begin(), jpeg.begin() + 700);
    junk_after_header.resize(jpeg.size(), 0x55);
    const std::vector<std::pair<std::string, ByteSet>> cases = {
        {"jpeg", jpeg},
        {"png", png},
        {"gif", encode_gif(4, 4, {{255, 0, 0}, {0, 0, 255}},
                           {{0, 0, 4, 4, std::vector<std::uint8_t>(16, 1)}})},
        {"bmp", encode_bmp(solid_bitmap(5, 3, {1, 2, 3, 255}))},
        {"cut jpeg", cut_jpeg},
        {"cut png", cut_png},
        {"jpeg header then junk", junk_after_header},
        {"html", ByteSet{'<', 'h', 't', 'm', 'l', '>'}},
        {"empty", ByteSet{}},
        {"jpeg again", jpeg},
    };
    // The checks take each set by reference; the expectations below require that a set which
    // decodes stays as it was and one that does not is left empty.
    std::vector<ByteSet> downloads;
    for (const auto& c : cases)
        downloads.push_back(c.second);
    {
        PictureChecks checks;
        for (ByteSet& bytes : downloads)
            checks.check(bytes);
        checks.wait();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The whole decoding through picture_object_from_bytes is the reference that
        // picture_decodes and the checked download must agree with.
        const bool whole = picture_object_from_bytes(cases[i].second).has_bitmap();
        EXPECT_EQ(picture_decodes(cases[i].second), whole) << cases[i].first;
        EXPECT_EQ(downloads[i], whole ? cases[i].second : ByteSet()) << cases[i].first;
    }
    // The cases hold both kinds.
    EXPECT_TRUE(picture_decodes(jpeg));
    // Guards that the cases hold both outcomes, so the agreement above is not met by every case
    // decoding the same way.
    EXPECT_FALSE(picture_decodes(cut_jpeg));
}

}  // namespace
