/*
 * Runs the main window's start-up in a fixed order, with each step blocking on its fetch. The
 * announcement's fields fill the notice label and set the latest version and the group key. The
 * forum thread's read count becomes the use count, and an update may then be offered. Finally the
 * first latest-list page fills the search grid. The search progress bar climbs from 20 to 100 as
 * the steps end. offer_update must follow read_announcement, which sets the version it compares.
 */
#include "app/startup_sequence.h"

#include "app/update_window.h"
#include "browse/grid_fill.h"
#include "browse/latest_first_page.h"
#include "browse/list_page_addresses.h"
#include "browse/paging_buttons.h"
#include "program/program_globals.h"
#include "program/settings_file.h"
#include "program/site_addresses.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_fetch_page.h"
#include "web/marker_cutters.h"

namespace {

// Added to the thread's read count before it is shown, so a read count of 300 is shown as 19800.
constexpr int use_count_base = 19500;

void set_search_progress(int position) {
    set_property(main_window, "搜索_进度条", property::progress_position, position);
}

void set_search_status(const Text& status) {
    set_property(main_window, "搜索_载入状态", property::kit_label_text, status);
}

// Steps 2 to 6: the announcement, the latest version and the group key.
void read_announcement() {
    const Text block = announcement_block(http_fetch_page(announcement_page_address()));
    set_search_progress(20);
    set_property(main_window, "标签_公告", property::label_caption,
                 gbk("公告：") + announcement_field(block, 3) + announcement_field(block, 4));
    set_search_progress(30);
    globals.latest_version = to_double(announcement_field(block, 1));
    set_search_progress(40);
    // The group key is fields 9 and 10 joined; the status row's group-join link uses it later.
    globals.group_key = announcement_field(block, 9) + announcement_field(block, 10);
    set_search_progress(50);
}

void read_use_count() {
    const Text thread = http_fetch_page(site_hosts().forum_thread_url);
    // The count is the text after the read marker, up to the next "</li>".
    const double count = to_double(text_between(thread, gbk("阅读："), gbk("</li>")));
    set_property(main_window, "标签_累计使用", property::label_caption,
                 gbk("累计使用：") + to_text(count + use_count_base));
    set_search_progress(60);
}

// True when the user took the offer: the update window has been shown and closed, and the
// main window is on its way out.
bool offer_update() {
    if (!is_newer_version(globals.latest_version)) return false;
    if (message_box(gbk("发现新版本，是否进入下载界面？"), MessageButtons::ok_cancel) ==
        MessageResult::ok) {
        // The update window is loaded modally, so the main window is destroyed only after it
        // closes, and the rest of the start-up is then skipped.
        load_window(update_window, {}, true);
        destroy_window(main_window);
        return true;
    }
    // The red colour is what makes the label a link to the update window.
    set_property(main_window, "标签_更新状态", property::label_caption, gbk("发现新版本"));
    set_property(main_window, "标签_更新状态", property::label_text_colour, update_link_colour);
    set_property(main_window, "标签_更新状态", property::pointer, property::pointer_hand);
    return false;
}

void show_latest_pictures() {
    {
        // The page goes before the pictures are downloaded, so a large one is not held meanwhile.
        const Text page_text = http_fetch_page(latest_list_base() + to_text(1));
        set_search_progress(70);
        take_latest_first_page(page_text);
    }
    // Only the search panel is filled here; the sets and templates panels are just flagged with
    // first_load = 1.
    globals.sets_panel.first_load = 1;
    globals.templates_panel.first_load = 1;
    set_search_progress(100);
    set_search_status(gbk("完毕"));
    search_show_eight(globals.search_panel.latest_list, 1);
    search_update_paging_buttons();
}

}  // namespace

bool is_newer_version(double announced_version) {
    // An announced 1.8 is newer than 1.7; an announced 1.7 is not.
    return real_greater(announced_version, program_version);
}

Text announcement_block(const Text& page) {
    return text_between(page, gbk("nav nav2 fixedNavPos "), gbk("headerCusRigh"));
}

Text announcement_field(const Text& block, int number) {
    const Text marker = gbk("文本") + to_text(number);
    return text_between(block, marker, marker);
}

void run_startup_sequence() {
    set_search_status(gbk("载入中."));
    read_announcement();
    read_use_count();
    if (offer_update()) return;
    show_latest_pictures();
    // The favourites folder setting is read last, so a taken update offer skips it as well.
    load_favourites_folder_setting();
}
