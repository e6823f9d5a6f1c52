// The one setting kept between runs, the favourites folder, in the settings file next to
// the program (INI: section "收藏", key "地址").
#pragma once

#include "runtime/text.h"

// The settings file: the program's folder + "/ZQ_scdz.ini".
Text settings_file_path();
// The program's folder + "/我的收藏".
Text default_favourites_folder();

// The start-up's last step: the favourites folder comes from the settings file, which is
// created with the default folder when it is missing or names none. The favourites label
// shows the folder, and the folder is created (one level) when nothing of its name exists.
// A temporary file that a killed change of the folder left beside the file is removed.
void load_favourites_folder_setting();

// Writes the folder as the settings file's favourites value (creating the file when needed).
void write_favourites_folder_setting(const Text& folder);

// Makes the folder the settings file's one value: the file is replaced in one step by one
// that holds this folder and nothing else, so a crash at any moment leaves either the old
// file or the new one, never none (runtime/files.h, replace_file_contents). False when the
// folder could not be stored.
bool replace_favourites_folder_setting(const Text& folder);

// The folder that favourites and temporary GIF files go into and that the panel opens: the
// favourites folder, or the default folder while that is empty (a start-up that ended
// early), so that no file is ever named from the root of the file system.
Text favourites_folder_in_use();
