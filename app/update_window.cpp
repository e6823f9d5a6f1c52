#include "app/update_window.h"

#include "app/startup_sequence.h"
#include "app/status_row_addresses.h"
#include "app/status_row_centring.h"
#include "program/program_globals.h"
#include "program/site_addresses.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/user_services.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"
#include "web/marker_cutters.h"

namespace {

constexpr std::string_view update_label = "标签_更新状态";
constexpr std::string_view access_code_label = "标签_访问密码";

void set_caption(std::string_view label, const Text& caption) {
    set_property(update_window, label, property::label_caption, caption);
}

// What the update window shows of an announcement block.
struct UpdateNotice {
    Text notes;        // "更新内容：" and the fields 文本2, 文本5 to 文本8
    Text access_code;  // between "百度密" and "百度码"
    Text share_path;   // between "百度网" and "百度址"
};

UpdateNotice read_update_notice(const Text& block) {
    const Text blank_line = Text::from_bytes("\r\n\r\n");
    Text notes = gbk("更新内容：\r\n") + announcement_field(block, 2);
    for (int field = 5; field <= 8; ++field) {
        notes += blank_line + announcement_field(block, field);
    }
    return {notes, text_between(block, gbk("百度密"), gbk("百度码")),
            text_between(block, gbk("百度网"), gbk("百度址"))};
}

}  // namespace

void open_update_window_from_status_row(const EventArgs&) {
    if (property_int(main_window, update_label, property::label_text_colour) !=
        update_link_colour) {
        return;
    }
    load_window(update_window);
    // The main window goes once this handler has returned; the program then runs on with
    // the update window alone and ends when it is closed.
    destroy_window(main_window);
}

void fill_update_window(const EventArgs&) {
    centre_over_main_window(update_window);
    const UpdateNotice notice =
        read_update_notice(announcement_block(http_fetch_page(announcement_page_address())));
    set_caption("标签_更新内容", notice.notes);
    set_caption(access_code_label, notice.access_code);
    set_caption("标签_最新版本", gbk("最新版本：") + to_text(globals.latest_version));
    set_caption("标签_当前版本", gbk("当前版本：") + to_text(program_version));
    globals.share_path = notice.share_path;
}

void on_update_button_click(const EventArgs&) {
    // The code is read back from the label, so the box shows exactly what the window shows.
    message_box(gbk("链接访问密码：") +
                property_text(update_window, access_code_label, property::label_caption));
    shell_open(cloud_drive_share_address(globals.share_path));
    destroy_window(update_window);
}
