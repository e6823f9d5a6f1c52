#include "actions/copy_picture.h"

#include "actions/balloon_at_mouse.h"
#include "actions/bitmap_encoding.h"
#include "actions/gif_clipboard_content.h"
#include "pictures/picture_decoding.h"
#include "program/program_globals.h"
#include "program/settings_file.h"
#include "program/window_names.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

bool copy_picture_as_bitmap(const ByteSet& picture_bytes) {
    const PictureObject picture = picture_object_from_bytes(picture_bytes);
    if (!picture.has_bitmap()) return false;
    ByteSet png = png_file_bytes(*picture.bitmap);
    if (png.empty()) return false;
    set_clipboard(
        {{{"image/png", std::move(png)}, {"image/bmp", bmp_file_bytes(*picture.bitmap)}}});
    return true;
}

bool copy_gif_file_via_html(const Text& path, const ByteSet& gif_bytes) {
    // Listed first: a part of the file may be written even when the write fails.
    globals.temp_gif_files.append(path);
    if (!write_bytes_to_file(path, gif_bytes)) return false;
    set_clipboard(gif_clipboard_content(path, gif_bytes));
    return true;
}

void copy_box_picture(std::string_view box) {
    const ByteSet picture = property_bytes(main_window, box, property::picture);
    if (picture.empty()) {
        show_balloon_at_mouse(gbk("无图片"));
        return;
    }
    bool copied = false;
    if (picture_format_of(picture) == PictureFormat::gif) {
        ++globals.temp_gif_counter;
        const Text name = gbk("缓存") + to_text(globals.temp_gif_counter) + gbk(".gif");
        // A clipboard naming a file that could not be written would paste nothing: the
        // first frame as a still is then the next best copy.
        copied = copy_gif_file_via_html(join_path(favourites_folder_in_use(), name), picture) ||
                 copy_picture_as_bitmap(picture);
    } else {
        copied = copy_picture_as_bitmap(picture);
    }
    // Bytes that give no picture show none in the box either.
    show_balloon_at_mouse(copied ? gbk("已复制本图片") : gbk("无图片"));
}
