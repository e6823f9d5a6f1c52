// PNG, JPEG, BMP, ICO and TIFF pictures decode to their size and pixels as one still frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "pictures/picture_decoding.h"
#include "tests/picture/sample_pictures.h"

namespace {

// One format's sample: the bitmap decoding must give, the encoded bytes, and the largest
// difference allowed for any byte, 0 for lossless formats.
struct StillCase {
    const char* name;
    PictureFormat format;
    PictureBitmap bitmap;
    ByteSet bytes;
    int tolerance;  // JPEG is lossy
};

std::vector<StillCase> still_cases() {
    const PictureBitmap with_alpha = gradient_bitmap(5, 3, false);
    const PictureBitmap opaque = gradient_bitmap(5, 3, true);
    const PictureBitmap flat = solid_bitmap(16, 8, {30, 160, 220, 255});
    const Bgra top{10, 20, 30, 255}, bottom{40, 50, 60, 255};
    // In top-down layout the first two pixels, bytes 0 to 7, take the top colour and the last two
    // keep the bottom one, which is what two_row_rle_bmp stores bottom-up.
    PictureBitmap rows = solid_bitmap(2, 2, bottom);
    std::fill_n(rows.bgra.begin(), 4, 0);
    // Copying four bytes from &top.b reads b, g, r and a in turn, relying on Bgra being four
    // consecutive one-byte fields.
    std::copy_n(&top.b, 4, rows.bgra.begin()), std::copy_n(&top.b, 4, rows.bgra.begin() + 4);
    return {
        {"png", PictureFormat::png, with_alpha, encode_png(with_alpha), 0},
        {"bmp", PictureFormat::bmp, opaque, encode_bmp(opaque), 0},
        {"ico", PictureFormat::ico, opaque, encode_with_qt(opaque, "ICO"), 0},
        {"tiff", PictureFormat::tiff, opaque, encode_with_qt(opaque, "TIFF"), 0},
        {"run-length bmp", PictureFormat::bmp, rows, two_row_rle_bmp(top, bottom), 0},
        {"jpeg", PictureFormat::jpeg, flat, encode_jpeg(flat), 3},
        {"grey jpeg", PictureFormat::jpeg, solid_bitmap(16, 8, {160, 160, 160, 255}),
         encode_jpeg(flat, JpegKind::grey), 3},
        {"adobe cmyk jpeg", PictureFormat::jpeg, flat, encode_jpeg(flat, JpegKind::adobe_cmyk), 3},
    };
}

// Each format must be recognised by content and decode to exactly one frame of the source size,
// not animated, with delay 0, every byte within its tolerance.
TEST(StillPicture, DecodesSizeAndPixelsOfEachFormat) {
    for (const StillCase& c : still_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture_format_of(c.bytes), c.format);
        const std::optional<DecodedPicture> picture = decode_picture(c.bytes);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, c.bitmap.width);
        EXPECT_EQ(picture->height, c.bitmap.height);
        ASSERT_EQ(picture->frames.size(), 1u);
        const PictureFrame& frame = picture->frames.front();
        EXPECT_FALSE(picture->animated());
        EXPECT_EQ(frame.delay_ms, 0);
        ASSERT_EQ(frame.width, c.bitmap.width);
        ASSERT_EQ(frame.height, c.bitmap.height);
        ASSERT_EQ(frame.bgra.size(), c.bitmap.bgra.size());
        for (std::size_t i = 0; i < frame.bgra.size(); ++i) {
            // The bytes are promoted to int before subtracting, so a negative difference reaches
            // std::abs intact.
            ASSERT_LE(std::abs(frame.bgra[i] - c.bitmap.bgra[i]), c.tolerance) << "byte " << i;
        }
    }
}

// The format comes from the leading bytes alone: "BM" is enough for BMP, 00 00 01 00 is an icon
// while 00 00 02 00, a cursor, is unknown, and TIFF is accepted in both byte orders with 42 as its
// marker.
TEST(StillPicture, KindIsToldByContentAlone) {
    EXPECT_EQ(picture_format_of(byte_set_from("GIF89a")), PictureFormat::gif);
    EXPECT_EQ(picture_format_of(byte_set_from("BM")), PictureFormat::bmp);
    EXPECT_EQ(picture_format_of(ByteSet{0, 0, 1, 0}), PictureFormat::ico);
    EXPECT_EQ(picture_format_of(ByteSet{'I', 'I', 42, 0}), PictureFormat::tiff);
    EXPECT_EQ(picture_format_of(ByteSet{'M', 'M', 0, 42}), PictureFormat::tiff);
    EXPECT_EQ(picture_format_of(ByteSet{0, 0, 2, 0}), PictureFormat::unknown);  // a cursor
    // Lower-case "gif" and "GI" followed by a zero byte are no GIF.
    EXPECT_EQ(picture_format_of(byte_set_from("gif89a")), PictureFormat::unknown);
    EXPECT_EQ(picture_format_of(ByteSet{'G', 'I', 0}), PictureFormat::unknown);
    EXPECT_EQ(picture_format_of(ByteSet{}), PictureFormat::unknown);
    EXPECT_EQ(picture_format_of(byte_set_from("<html>")), PictureFormat::unknown);
    // Text such as an error page, or nothing at all, decodes to no picture.
    EXPECT_FALSE(decode_picture(byte_set_from("<html><body>404</body></html>")).has_value());
    EXPECT_FALSE(decode_picture(ByteSet{}).has_value());
}

}  // namespace
