#include "actions/favourites_folder.h"

#include "program/program_globals.h"
#include "program/settings_file.h"
#include "program/window_names.h"
#include "runtime/user_services.h"
#include "runtime/window_properties.h"

void on_change_favourites_folder(const EventArgs&) {
    const Text folder = choose_folder(gbk("请选择收藏目录"));
    if (folder.empty()) return;
    // The folder in use is always the one the next start will read: a folder that could
    // not be stored (a full disk, a settings file that cannot be written) is not taken up,
    // and the user is told so.
    if (!replace_favourites_folder_setting(folder)) {
        message_box(gbk("收藏目录未能保存到设置文件，仍使用原来的目录"));
        return;
    }
    set_property(main_window, "收藏_目录编辑框", property::kit_label_text, folder);
    globals.favourites_folder = folder;
}

void on_open_favourites_folder(const EventArgs&) {
    shell_execute(ShellOperation::explore, favourites_folder_in_use());
}
