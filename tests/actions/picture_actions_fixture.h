// The main window with the program's handlers, a favourites folder of the test's own and
// the site's picture files to put into the grid boxes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program/settings_file.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "tests/program_support/local_meme_site.h"

// Each test starts with an empty folder of its own as the favourites folder and the pointer fixed
// at 321 by 123. Teardown deletes the whole temporary tree and the settings file, so no test sees
// another test's files.
class PictureActionsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Removing before creating clears anything left behind by an earlier run that failed.
        std::filesystem::remove_all(folder_path());
        std::filesystem::create_directories(folder_path());
        globals.favourites_folder = gbk(folder_path().string());
        services.pointer_x = 321;
        services.pointer_y = 123;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // Removes the parent folder, so subfolders made by tests, such as "新", go as well.
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "memegrid-actions");
        std::filesystem::remove(to_utf8(settings_file_path()));
    }

    // Blanks and characters that mean something in HTML and in addresses, on purpose.
    static std::filesystem::path folder_path() {
        return std::filesystem::temp_directory_path() / "memegrid-actions" / "我的 收藏&#'\"<x>";
    }

    static ByteSet site_picture(const std::string& name) {
        return file_bytes(std::filesystem::path(site_pictures_folder()) / name);
    }
    // Reads the whole file in binary; a file that cannot be opened gives an empty ByteSet.
    static ByteSet file_bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return ByteSet(std::istreambuf_iterator<char>(in), {});
    }
    // Gives the names in directory order, unsorted; tests that need an order sort them themselves.
    static std::vector<std::string> folder_files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Writes the bytes to the 图片框EX picture property, the same one the handlers read.
    static void show(const std::string& box, const ByteSet& picture) {
        set_property(main_window, box, property::picture, picture);
    }
    // Presses at 20 by 20 inside the box: a left press copies the picture and a right press saves
    // it as a favourite.
    static void left_press(const std::string& box) { press(main_window, box, 20, 20); }
    static void right_press(const std::string& box) {
        press(main_window, box, 20, 20, Qt::RightButton);
    }

    // Returns empty text before any balloon, so comparisons do not touch an empty list.
    Text last_balloon() const {
        return services.balloons.empty() ? Text() : services.balloons.back().text;
    }
};
