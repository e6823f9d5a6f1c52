#include "actions/favourites_folder.h"

#include "app/program_globals.h"
#include "app/settings_file.h"
#include "app/window_names.h"
#include "runtime/files.h"
#include "runtime/ini_file.h"
#include "runtime/user_services.h"
#include "runtime/window_properties.h"

void on_change_favourites_folder(const EventArgs&) {
    const Text folder = choose_folder(gbk("请选择收藏目录"));
    if (folder.empty()) return;
    set_property(main_window, "收藏_目录编辑框", property::kit_label_text, folder);
    globals.favourites_folder = folder;
    // The settings file holds this one value and nothing else.
    const Text settings = settings_file_path();
    delete_file(settings);
    write_ini_value(settings, gbk("收藏"), gbk("地址"), folder);
}

void on_open_favourites_folder(const EventArgs&) {
    shell_execute(ShellOperation::explore, globals.favourites_folder);
}
