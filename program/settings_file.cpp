#include "program/settings_file.h"

#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/files.h"
#include "runtime/ini_file.h"
#include "runtime/run_directory.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

namespace {

const Text& section() {
    static const Text name = gbk("收藏");
    return name;
}

const Text& key() {
    static const Text name = gbk("地址");
    return name;
}

}  // namespace

Text settings_file_path() {
    return join_path(run_directory(), gbk("ZQ_scdz.ini"));
}

Text default_favourites_folder() {
    return join_path(run_directory(), gbk("我的收藏"));
}

void load_favourites_folder_setting() {
    const Text path = settings_file_path();
    // A change of the folder killed half way left its temporary file beside the settings.
    remove_leftover_replacements(path);
    Text folder = file_exists(path) ? read_ini_value(path, section(), key()) : Text{};
    // A file without a folder would send favourites and temporary files to the root of the
    // file system; it gets the default, as a missing file does.
    if (folder.empty()) {
        folder = default_favourites_folder();
        write_favourites_folder_setting(folder);
    }
    globals.favourites_folder = folder;
    set_property(main_window, "收藏_目录编辑框", property::kit_label_text, folder);
    if (!file_exists(folder)) create_directory(folder);
}

void write_favourites_folder_setting(const Text& folder) {
    write_ini_value(settings_file_path(), section(), key(), folder);
}

bool replace_favourites_folder_setting(const Text& folder) {
    return replace_ini_file(settings_file_path(), section(), key(), folder);
}

Text favourites_folder_in_use() {
    return globals.favourites_folder.empty() ? default_favourites_folder()
                                             : globals.favourites_folder;
}
