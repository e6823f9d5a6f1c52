// The start-up as the program runs it: the main window loaded from its definition with the
// program's handlers, whose created event runs the whole sequence against a site the test
// names. Each test starts from a program folder without settings file or favourites folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "program/settings_file.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "tests/program_support/local_meme_site.h"

class StartupTest : public WindowTest {
  protected:
    void SetUp() override {
        remove_settings();
        bind_window_handlers();
        init_program_globals();
    }
    void TearDown() override {
        WindowTest::TearDown();
        remove_settings();
    }

    static void remove_settings() {
        std::filesystem::remove(native(settings_file_path()));
        std::filesystem::remove_all(native(default_favourites_folder()));
    }
    static std::filesystem::path native(const Text& path) { return to_utf8(path); }

    // Loads the main window; its created event runs the start-up.
    static void start() { load_window(main_window); }

    static Text caption(std::string_view label) {
        return property_text(main_window, label, property::label_caption);
    }
    static Text kit_text(std::string_view label) {
        return property_text(main_window, label, property::kit_label_text);
    }
    static int flag(std::string_view button) {
        return property_int(main_window, button, property::button_disabled);
    }
    static ByteSet picture(int box) {
        return property_bytes(main_window, "ss_图片框" + std::to_string(box), property::picture);
    }
};

// A suite whose tests run against one site of their own, started before its first test
// with the options that `Site::options()` gives and stopped after its last.
template <typename Site>
class StartupWithSite : public StartupTest {
  protected:
    static void SetUpTestSuite() { site = std::make_unique<LocalMemeSite>(Site::options()); }
    static void TearDownTestSuite() { site.reset(); }
    void SetUp() override {
        StartupTest::SetUp();
        use_site_hosts(site->host());
    }

    static inline std::unique_ptr<LocalMemeSite> site;
};
