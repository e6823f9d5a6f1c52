#include "editor/editor_panel.h"

#include <algorithm>
#include <cmath>

#include "actions/balloon_at_mouse.h"
#include "actions/copy_picture.h"
#include "editor/editor_controls.h"
#include "editor/text_placement.h"
#include "pictures/picture_decoding.h"
#include "program/program_globals.h"
#include "program/tab_switching.h"
#include "program/window_names.h"
#include "runtime/files.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

using namespace editor;

namespace {

constexpr int opened_file_width = 280;
// The tallest box, ten times its width. The box's picture as composed for the screen and
// as pictured for a bake or done stays a few megabytes (3 MB, 12 MB at 200 %) and takes a
// fraction of a second; a picture the width rule would make taller is shown at this height,
// narrower, in its own proportions.
constexpr int max_box_height = 2800;

struct BoxSize {
    int width, height;
};

// 280 wide and as high as the picture's proportions give; a box of no width or height
// could show nothing, so each side is at least 1.
BoxSize box_size_for(int picture_width, int picture_height) {
    // The quotient is rounded to a double before the product: 35x47 gives 375, not 376.
    const double proportion =
        static_cast<double>(picture_height) / static_cast<double>(picture_width);
    const double height = proportion * opened_file_width;
    if (height <= max_box_height) {
        return {opened_file_width, std::max(1, static_cast<int>(height))};
    }
    const double width = static_cast<double>(picture_width) * max_box_height / picture_height;
    return {std::max(1, static_cast<int>(std::lround(width))), max_box_height};
}

void set_picture(const ByteSet& picture) {
    set_property(main_window, picture_box, property::picture, picture);
}

// Reset brings back what the box took, as read back from it.
void keep_opened_picture() {
    globals.editor_opened_picture = property_bytes(main_window, picture_box, property::picture);
}

int box_property(int number) {
    return property_int(main_window, picture_box, number);
}

}  // namespace

void open_editor_empty() {
    show_panel(panel);
    set_picture({});
    clear_typed_text();
    set_property(main_window, overlay, property::kit_label_text,
                 gbk("\r\n\r\n\r\n\r\n  说明：\r\n\r\n  1、打开一张需要编辑的图片\r\n\r\n"
                     "  2、在右侧编辑框输入内容\r\n\r\n  3、单击图片上所要加入文字的位置\r\n\r\n"
                     "  注意：\r\n\r\n     新建文字后，之前加入的文字不\r\n 可更改。"));
}

void open_editor_with_template(std::string_view template_box) {
    const ByteSet picture = property_bytes(main_window, template_box, property::picture);
    if (picture.empty()) {
        show_balloon_at_mouse(gbk("无图片"));
        return;
    }
    set_picture(picture);
    show_panel(panel);
    clear_typed_text();
    keep_opened_picture();
}

void open_picture_file() {
    // A cancelled dialog leaves the editor as it was: re-reading the last file would throw
    // away the texts baked into the picture since.
    if (!show_common_dialog(main_window, open_file_dialog)) return;
    const Text file = property_text(main_window, open_file_dialog, property::dialog_file_name);
    const int height = picture_file_height(file);
    const int width = picture_file_width(file);
    // A file that is gone or no picture we can decode (a drawing the dialog offers, say)
    // has no proportions to size the box by, and the box could not show it either: the
    // editor keeps what it has and says so.
    if (width <= 0 || height <= 0) {
        show_balloon_at_mouse(gbk("无法打开此图片"));
        return;
    }

    const BoxSize box = box_size_for(width, height);
    set_property(main_window, picture_box, property::width, box.width);
    set_property(main_window, picture_box, property::height, box.height);
    set_picture(read_whole_file(file));
    keep_opened_picture();

    // The overlay and the text label cover the resized box from where they are.
    for (std::string_view over_picture : {overlay, text_label}) {
        set_property(main_window, over_picture, property::height, box_property(property::height));
        set_property(main_window, over_picture, property::width, box_property(property::width));
    }
    set_property(main_window, overlay, property::kit_label_text, Text());
}

void reset_editor() {
    set_picture(globals.editor_opened_picture);
    clear_typed_text();
}

void leave_editor() {
    show_panel(templates_panel);
    set_picture({});
    set_property(main_window, overlay, property::kit_label_text, Text());
    clear_typed_text();
}

void copy_edited_picture() {
    // The copy holds the whole typed text, also its last character.
    show_typed_text();
    const bool copied = copy_picture_as_bitmap(
        window_snapshot(window_handle(main_window, picture_box), picture_layers));
    show_balloon_at_mouse(copied ? gbk("已复制到剪切板") : gbk("未能复制到剪切板"));
}
