// The width and height of picture files, and picture objects built from bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pictures/picture_decoding.h"
#include "tests/picture/sample_pictures.h"

namespace {

// Gives each test a new temporary folder whose name carries the process id, so test processes
// running at once write to different folders; TearDown removes it with everything written in it.
class PictureFile : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("memegrid_picture_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes the bytes under a UTF-8 name and gives the path as the program's GBK text.
    Text write(const std::string& utf8_name, const ByteSet& bytes) {
        const std::filesystem::path path = folder_ / utf8_name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its path is returned and read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The native path text is passed through gbk, the form picture_file_width and
        // picture_file_height take.
        return gbk(path.string());
    }

    std::filesystem::path folder_;
};

// The four encodings of one 7 x 4 bitmap are written in turn under the same Chinese name, each
// replacing the last, so the size must come from the content and a non-ASCII path must open.
TEST_F(PictureFile, SizeOfEachKindUnderAChineseName) {
    const PictureBitmap bitmap = gradient_bitmap(7, 4, true);
    const ByteSet kinds[] = {
        encode_png(bitmap), encode_jpeg(bitmap), encode_bmp(bitmap),
        encode_gif(7, 4, {{0, 0, 0}, {9, 9, 9}}, {{0, 0, 7, 4, std::vector<std::uint8_t>(28, 1)}})};
    for (const ByteSet& bytes : kinds) {
        const Text path = write("表情图片", bytes);
        EXPECT_EQ(picture_file_width(path), 7);
        EXPECT_EQ(picture_file_height(path), 4);
    }
}

TEST_F(PictureFile, UnreadableFilesHaveNoSize) {
    const ByteSet png = encode_png(gradient_bitmap(7, 4, true));
    // An empty path, a missing file, the folder itself, text named .png and the first half of a
    // PNG, whose signature and header survive; every one must give 0 for both sides.
    const Text unreadable[] = {
        Text(),
        gbk((folder_ / "缺少的.png").string()),
        gbk(folder_.string()),
        write("note.png", byte_set_from("not a picture")),
        write("cut.png", ByteSet(png.begin(), png.begin() + png.size() / 2)),
    };
    for (const Text& path : unreadable) {
        // Converted back to UTF-8 so a failure names the path it came from.
        SCOPED_TRACE(to_utf8(path));
        EXPECT_EQ(picture_file_width(path), 0);
        EXPECT_EQ(picture_file_height(path), 0);
    }
}

// PNG is lossless, so the decoded pixels must equal the source bytes exactly; an empty set and a
// bare GIF signature give no bitmap.
TEST(PictureObject, HoldsTheFirstFrameAsABitmapOrNothing) {
    const PictureBitmap bitmap = gradient_bitmap(3, 2, false);
    const PictureObject object = picture_object_from_bytes(encode_png(bitmap));
    ASSERT_TRUE(object.has_bitmap());
    EXPECT_EQ(object.bitmap->width, 3);
    EXPECT_EQ(object.bitmap->height, 2);
    EXPECT_EQ(object.bitmap->bgra, bitmap.bgra);

    EXPECT_FALSE(picture_object_from_bytes(ByteSet{}).has_bitmap());
    EXPECT_FALSE(picture_object_from_bytes(byte_set_from("GIF89a")).has_bitmap());
}

}  // namespace
