/*
 * Tests the left-press copy of a grid picture box. A GIF is written to a numbered temporary file
 * in the favourites folder and offered to the clipboard as HTML, a URI list, GNOME copied files
 * and the raw GIF; any other picture that decodes goes as a PNG and a BMP of its decoded bitmap.
 * Each test shows bytes in a box, presses it, then checks the clipboard writes and balloons
 * recorded in services, the counter and path list in globals, and the folder's files. Bytes that
 * are empty or do not decode must leave only a "无图片" balloon. Temporary files must vanish with the
 * main window, and the last test calls the clipboard content builder directly.
 */
#include "actions/copy_picture.h"

#include <string>

#include "actions/gif_clipboard_content.h"
#include "pictures/picture_decoding.h"
#include "tests/actions/picture_actions_fixture.h"

namespace {

// Gives the MIME types in their stored order, so comparing with a vector checks both which formats
// are offered and in what order.
std::vector<std::string> types_of(const ClipboardContent& content) {
    std::vector<std::string> types;
    for (const auto& format : content.formats)
        types.push_back(format.first);
    return types;
}

// Returns the bytes of the first format of that type, or nullptr when the content has no such
// format.
const ByteSet* format_bytes(const ClipboardContent& content, const std::string& type) {
    for (const auto& format : content.formats)
        if (format.first == type) return &format.second;
    return nullptr;
}

std::string as_string(const ByteSet& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Checks every fourth byte from index 3, which is the alpha of each BGRA pixel; a 2-pixel bitmap
// checks indices 3 and 7. An empty bitmap counts as opaque.
bool opaque(const PictureBitmap& bitmap) {
    for (std::size_t i = 3; i < bitmap.bgra.size(); i += 4)
        if (bitmap.bgra[i] != 255) return false;
    return true;
}

class CopyPicture : public PictureActionsTest {};

TEST_F(CopyPicture, GifCopiesShareOneCounterAndListAcrossPanels) {
    const ByteSet gif = site_picture("01-panda.gif");
    const std::filesystem::path first = folder_path() / "缓存1.gif";
    // A stale 缓存1.gif from an earlier run must be overwritten, not skipped: the counter starts at
    // 1 and file 1 must end up with this GIF's bytes.
    std::ofstream(first) << "left by an earlier run";
    show("ss_图片框1", gif);
    show("tt_图片框3", gif);

    // Three presses on boxes of two different panels draw from one counter, so the files are
    // numbered 1, 2 and 3 in press order.
    left_press("ss_图片框1");
    left_press("ss_图片框1");
    left_press("tt_图片框3");

    EXPECT_EQ(globals.temp_gif_counter, 3);
    ASSERT_EQ(globals.temp_gif_files.count(), 3);
    for (int n = 1; n <= 3; ++n) {
        const std::filesystem::path file = folder_path() / ("缓存" + std::to_string(n) + ".gif");
        // The list is indexed from 1 and holds each path as GBK text.
        EXPECT_EQ(globals.temp_gif_files.at(n), gbk(file.string()));
        EXPECT_EQ(file_bytes(file), gif) << file;
    }
    ASSERT_EQ(services.clipboard_writes.size(), 3u);
    // Only the third copy is checked in full; it must name 缓存3.gif in every text format.
    const ClipboardContent& copy = services.clipboard_writes.back();
    EXPECT_EQ(types_of(copy),
              (std::vector<std::string>{"text/html", "text/uri-list",
                                        "x-special/gnome-copied-files", "image/gif"}));
    const Text third = gbk((folder_path() / "缓存3.gif").string());
    EXPECT_EQ(as_string(*format_bytes(copy, "text/html")), gif_copy_html(file_uri(third)));
    EXPECT_EQ(as_string(*format_bytes(copy, "text/uri-list")), file_uri(third) + "\r\n");
    EXPECT_EQ(as_string(*format_bytes(copy, "x-special/gnome-copied-files")),
              "copy\n" + file_uri(third));
    EXPECT_EQ(*format_bytes(copy, "image/gif"), gif);
    ASSERT_EQ(services.balloons.size(), 3u);
    EXPECT_EQ(last_balloon(), gbk("已复制本图片"));
    // The balloon stands at the pointer position the fixture sets, 321 by 123.
    EXPECT_EQ(services.balloons.back().x, 321);
    EXPECT_EQ(services.balloons.back().y, 123);
}

TEST_F(CopyPicture, StillPicturesGoAsPngAndBmpOfTheDecodedPicture) {
    for (const char* name : {"02-cat.png", "04-fish.jpg", "06-haha.bmp"}) {
        SCOPED_TRACE(name);
        const ByteSet bytes = site_picture(name);
        show("tt_图片框8", bytes);
        // Clearing the earlier writes lets each case expect exactly one write of its own.
        services.clipboard_writes.clear();
        left_press("tt_图片框8");

        ASSERT_EQ(services.clipboard_writes.size(), 1u);
        const ClipboardContent& copy = services.clipboard_writes.back();
        EXPECT_EQ(types_of(copy), (std::vector<std::string>{"image/png", "image/bmp"}));
        const PictureObject expected = picture_object_from_bytes(bytes);
        ASSERT_TRUE(expected.has_bitmap());
        const auto png = decode_picture(*format_bytes(copy, "image/png"));
        ASSERT_TRUE(png.has_value());
        // PNG is lossless, so its first frame must equal the decoded bitmap byte for byte.
        EXPECT_EQ(png->frames.at(0).bgra, expected.bitmap->bgra);
        const auto bmp = decode_picture(*format_bytes(copy, "image/bmp"));
        ASSERT_TRUE(bmp.has_value());
        EXPECT_EQ(bmp->width, expected.bitmap->width);
        EXPECT_EQ(bmp->height, expected.bitmap->height);
        // The BMP's readers take its pixels as opaque: an opaque picture comes back whole.
        if (opaque(*expected.bitmap)) {
            EXPECT_EQ(bmp->frames.at(0).bgra, expected.bitmap->bgra);
        }
        EXPECT_EQ(last_balloon(), gbk("已复制本图片"));
    }
    // Still pictures write no temporary GIF and leave the counter at 0.
    EXPECT_EQ(globals.temp_gif_counter, 0);
    EXPECT_EQ(globals.temp_gif_files.count(), 0);
    EXPECT_TRUE(folder_files().empty());
}

// Boxes with nothing to copy: empty, or bytes that are no picture (a lower-case "gif", a
// zero byte in the signature) and so take the bitmap road and decode to nothing.
TEST_F(CopyPicture, NothingToCopyLeavesEverythingAsItWas) {
    const ByteSet cases[] = {{}, {'g', 'i', 'f', '8', '9', 'a'}, {'G', 'I', 0, 'x'}, {'G', 'I'}};
    for (const ByteSet& bytes : cases) {
        show("ss_图片框4", bytes);
        left_press("ss_图片框4");
        EXPECT_EQ(last_balloon(), gbk("无图片"));
    }
    // Each case gives exactly one balloon and nothing else.
    EXPECT_EQ(services.balloons.size(), std::size(cases));
    EXPECT_TRUE(services.clipboard_writes.empty());
    EXPECT_EQ(globals.temp_gif_counter, 0);
    EXPECT_EQ(globals.temp_gif_files.count(), 0);
    EXPECT_TRUE(folder_files().empty());
}

// A GIF whose temporary file cannot be written is still copied, as the still of its first
// frame; the path is listed all the same.
TEST_F(CopyPicture, GifThatCannotBeWrittenIsCopiedAsAStill) {
    // The favourites folder points at a subfolder that is never created, so the temporary GIF
    // cannot be written.
    globals.favourites_folder = gbk((folder_path() / "gone").string());
    show("ss_图片框2", site_picture("03-doge.gif"));
    left_press("ss_图片框2");

    EXPECT_EQ(globals.temp_gif_counter, 1);
    ASSERT_EQ(globals.temp_gif_files.count(), 1);
    // The path is listed under number 1 even though no file was made there.
    EXPECT_EQ(globals.temp_gif_files.at(1), gbk((folder_path() / "gone" / "缓存1.gif").string()));
    ASSERT_EQ(services.clipboard_writes.size(), 1u);
    EXPECT_EQ(types_of(services.clipboard_writes[0]),
              (std::vector<std::string>{"image/png", "image/bmp"}));
    EXPECT_EQ(last_balloon(), gbk("已复制本图片"));
}

TEST_F(CopyPicture, TemporaryFilesGoWithTheMainWindow) {
    show("ss_图片框1", site_picture("05-cheer.gif"));
    left_press("ss_图片框1");
    ASSERT_EQ(folder_files().size(), 1u);
    // Destroying the main window deletes the temporary GIF, leaving the folder empty.
    destroy_window(main_window);
    EXPECT_TRUE(folder_files().empty());
}

// Every format names the file by its file:// address; a bare path in the HTML would be
// resolved against the page that it is pasted into.
TEST(GifClipboardContent, EveryFormatNamesTheFileByItsAddress) {
    // The path holds a blank, a CJK character and characters special to HTML and addresses. The
    // expected address turns each of these into %XX escapes of its UTF-8 bytes and keeps the
    // slashes.
    const Text path = gbk("/tmp/a b/我&\"<'>#%.gif");
    const std::string address = "file:///tmp/a%20b/%E6%88%91%26%22%3C%27%3E%23%25.gif";
    EXPECT_EQ(file_uri(path), address);
    // A doubled slash is kept as it is; only the file name's characters are escaped.
    EXPECT_EQ(file_uri(gbk("/d//缓存1.gif")), "file:///d//%E7%BC%93%E5%AD%981.gif");

    // Three bytes are enough here, since only the text formats are checked.
    const ClipboardContent content = gif_clipboard_content(path, {'G', 'I', 'F'});
    EXPECT_EQ(as_string(*format_bytes(content, "text/html")),
              "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Copy Gif Image</title>\r\n"
              "</head>\r\n\r\n<body>\r\n<img src=\"" +
                  address + "\"  alt=\"\" id=\"img\" />\r\n</body>\r\n\r\n</html>\r\n");
    EXPECT_EQ(as_string(*format_bytes(content, "text/uri-list")), address + "\r\n");
    EXPECT_EQ(as_string(*format_bytes(content, "x-special/gnome-copied-files")),
              "copy\n" + address);
}

}  // namespace
