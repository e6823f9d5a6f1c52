// Pictures of an ordinary size that lie about what decoding them costs: text chunks that
// inflate to megabytes each, a progressive JPEG of thousands of scans. Each costs little
// memory and CPU time; the PNGs still show their picture, the JPEGs past the scan bound are
// no picture, and real pictures up to the bound decode.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "pictures/picture_decoding.h"
#include "tests/picture/decoding_child.h"
#include "tests/picture/sample_pictures.h"

namespace {

void append(ByteSet& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void append_be(ByteSet& bytes, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

ByteSet zlib_compressed(const std::string& text) {
    uLongf size = compressBound(text.size());
    ByteSet packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    packed.resize(size);
    return packed;
}

ByteSet png_chunk(const std::string& kind, const ByteSet& data) {
    ByteSet chunk;
    append_be(chunk, static_cast<std::uint32_t>(data.size()), 4);
    append(chunk, kind);
    chunk.insert(chunk.end(), data.begin(), data.end());
    append_be(chunk, static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, data.size() + 4)), 4);
    return chunk;
}

// A real PNG with `copies` of the chunk put in after its header, before its image data.
ByteSet png_with(const ByteSet& real, const ByteSet& chunk, int copies) {
    constexpr std::size_t after_header = 8 + 12 + 13;
    ByteSet png(real.begin(), real.begin() + after_header);
    for (int i = 0; i < copies; ++i)
        png.insert(png.end(), chunk.begin(), chunk.end());
    png.insert(png.end(), real.begin() + after_header, real.end());
    return png;
}

ByteSet text_of(const std::string& keyword, const std::string& between, const ByteSet& text) {
    ByteSet data;
    append(data, keyword);
    append(data, between);
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

void append_jpeg_segment(ByteSet& jpeg, std::uint8_t marker, const ByteSet& body) {
    jpeg.push_back(0xFF);
    jpeg.push_back(marker);
    append_be(jpeg, static_cast<std::uint32_t>(body.size() + 2), 2);
    jpeg.insert(jpeg.end(), body.begin(), body.end());
}

// Entropy-coded bytes of a bit string: padded with ones, every 0xFF byte stuffed.
void append_entropy_bits(ByteSet& jpeg, std::string bits) {
    bits.append((8 - bits.size() % 8) % 8, '1');
    for (std::size_t at = 0; at < bits.size(); at += 8) {
        jpeg.push_back(static_cast<std::uint8_t>(std::stoi(bits.substr(at, 8), nullptr, 2)));
        if (jpeg.back() == 0xFF) jpeg.push_back(0);
    }
}

// A grey progressive JPEG of side x side pixels (181 blocks across at most), flat: a DC
// scan, a scan of the AC band's high bits, then refinements of its low bit, `scans` in all.
// Every AC scan is one end-of-band run over all blocks, 2 bytes of data, yet a decoder looks
// at all 63 AC coefficients of every block for each refinement.
ByteSet jpeg_of_scans(int side, int scans) {
    const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
    int run_bits = 0;
    while ((2 << run_bits) <= blocks)
        ++run_bits;
    ByteSet jpeg{0xFF, 0xD8};
    ByteSet quantisation(65, 1);  // every step 1
    quantisation[0] = 0;          // table 0
    append_jpeg_segment(jpeg, 0xDB, quantisation);
    ByteSet frame{8};
    append_be(frame, static_cast<std::uint32_t>(side), 2);
    append_be(frame, static_cast<std::uint32_t>(side), 2);
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    append_jpeg_segment(jpeg, 0xC2, frame);
    // One Huffman code, of one bit ("0"), for a DC difference of 0, then for the run.
    ByteSet dc_table(18, 0);
    dc_table[1] = 1;
    append_jpeg_segment(jpeg, 0xC4, dc_table);
    append_jpeg_segment(jpeg, 0xDA, {1, 1, 0, 0, 0, 0});
    append_entropy_bits(jpeg, std::string(blocks, '0'));
    ByteSet ac_table = dc_table;
    ac_table[0] = 0x10;
    ac_table[17] = static_cast<std::uint8_t>(run_bits << 4);
    std::string run = "0";
    for (int bit = run_bits - 1; bit >= 0; --bit)
        run += ((blocks - (1 << run_bits)) >> bit) & 1 ? '1' : '0';
    for (int scan = 1; scan < scans; ++scan) {
        append_jpeg_segment(jpeg, 0xC4, ac_table);
        // The band's high bits first (successive approximation 0 then 1), then its low bit.
        const std::uint8_t approximation = scan == 1 ? 0x01 : 0x10;
        append_jpeg_segment(jpeg, 0xDA, {1, 1, 0, 1, 63, approximation});
        append_entropy_bits(jpeg, run);
    }
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

TEST(PictureCost, PicturesThatLieAboutTheirCostCostLittle) {
    const ByteSet real_png = encode_png(gradient_bitmap(64, 64, false));
    // 7.9 MB of text in 7.7 kB: libpng would inflate and keep each copy.
    const ByteSet text = zlib_compressed(std::string(7'900'000, 'A'));
    // The scans a picture of 512 x 512 may have are the count bound, 1000.
    ASSERT_LT(max_jpeg_scans * std::int64_t{512 * 512}, max_jpeg_scan_pixels);
    const struct {
        const char* lie;
        ByteSet bytes;
        bool picture;
        long budget_kib;     // what decoding it may add to the peak at most
        double cpu_seconds;  // the CPU time both decodings may take at most
    } lies[] = {
        {"png: 100 zTXt chunks of 7.9 MB of text",
         png_with(real_png, png_chunk("zTXt", text_of("Comment", {'\0', '\0'}, text)), 100), true,
         4096, 1},
        {"png: 100 compressed iTXt chunks of 7.9 MB of text",
         png_with(real_png, png_chunk("iTXt", text_of("Comment", {'\0', 1, 0, '\0', '\0'}, text)),
                  100),
         true, 4096, 1},
        {"png: a colour profile of 7.9 MB",
         png_with(real_png, png_chunk("iCCP", text_of("icc", {'\0', '\0'}, text)), 1), true, 4096,
         1},
        {"jpeg: 20,000 scans of 512 x 512", jpeg_of_scans(512, 20'000), false, 4096, 3},
        {"jpeg: 1001 scans of 16 x 16", jpeg_of_scans(16, max_jpeg_scans + 1), false, 4096, 1},
    };
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.lie);
        EXPECT_LT(lie.bytes.size(), 1'000'000u);
        const DecodingOutcome outcome = decode_in_child(lie.bytes);
        EXPECT_EQ(outcome.picture, lie.picture);
        EXPECT_EQ(outcome.still, lie.picture);
        EXPECT_GE(outcome.peak_added_kib, 0) << "the decoding child failed";
        EXPECT_LE(outcome.peak_added_kib, lie.budget_kib);
        EXPECT_LE(outcome.cpu_seconds, lie.cpu_seconds);
    }
}

TEST(PictureCost, TextChunksDoNotChangeThePicture) {
    const PictureBitmap gradient = gradient_bitmap(64, 64, false);
    const ByteSet text = zlib_compressed("a picture of a gradient");
    const ByteSet png =
        png_with(encode_png(gradient), png_chunk("zTXt", text_of("Title", {'\0', '\0'}, text)), 3);
    const std::optional<PictureBitmap> decoded = picture_object_from_bytes(png).bitmap;
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->bgra, gradient.bgra);
}

// The scan bound: the count bound for small pictures, the pixel bound for large ones. A
// picture within it decodes, one scan more is no picture.
TEST(PictureCost, JpegScansUpToTheBoundDecode) {
    // 1448 x 1448 may have 256 scans: 256 times its pixels stay within the pixel bound.
    ASSERT_EQ(max_jpeg_scan_pixels / (1448 * 1448), 256);
    const struct {
        int side;
        int most_scans;
    } cases[] = {{16, max_jpeg_scans}, {1448, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const std::optional<PictureBitmap> at_bound =
            picture_object_from_bytes(jpeg_of_scans(c.side, c.most_scans)).bitmap;
        ASSERT_TRUE(at_bound.has_value());
        EXPECT_EQ(at_bound->width, c.side);
        EXPECT_EQ(pixel_at(*at_bound, c.side / 2, c.side / 2), (Bgra{128, 128, 128, 255}));
        EXPECT_FALSE(
            picture_object_from_bytes(jpeg_of_scans(c.side, c.most_scans + 1)).has_bitmap());
    }
}

}  // namespace
