// The run time's start and end around the program's entry.
#include <QApplication>
#include <QSettings>
#include <filesystem>
#include <iostream>
#include <vector>

#include "kit/kit.h"
#include "runtime/process_events.h"
#include "runtime/run_directory.h"
#include "runtime/start_folder_paths.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_program.h"
#include "windows/network_wait.h"
#include "windows/qt_user_services.h"
#include "windows/window_events.h"
#include "windows/x11_platform.h"

namespace {
std::vector<std::function<void()>>& exit_routines() {
    static std::vector<std::function<void()>> routines;
    return routines;
}

// Its widgets must go before the application object does.
std::unique_ptr<QtUserServices>& desktop_services() {
    static std::unique_ptr<QtUserServices> services;
    return services;
}

// The toolkit's file dialogs keep their own settings (the folders visited, the view) in a
// file of the user's configuration folder, which they write whenever one closes. The
// program's only configuration is its settings file, and nothing of the program reads
// the toolkit's user settings: they go to a place that can never be a folder, where the
// toolkit neither finds nor creates a file.
void keep_toolkit_settings_away() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace

int run_program(int argc, char** argv, int (*program_entry)()) {
    // Before initialise_run_time moves into the program's folder, and before any thread of
    // the toolkit's runs, as the environment changes.
    make_start_folder_paths_absolute();
    std::vector<std::string> arguments = start_folder_arguments(argc, argv);
    std::vector<char*> argument_pointers;
    for (std::string& argument : arguments)
        argument_pointers.push_back(argument.data());
    X11PlatformCommandLine command_line(static_cast<int>(argument_pointers.size()),
                                        argument_pointers.data());
    // Without a display Qt's xcb platform aborts the process; the user is told what is missing.
    if (command_line.chooses_x11() && !x11_display_reachable(command_line.display())) {
        std::cerr << x11_display_missing_message(command_line.display()) << '\n';
        return 1;
    }
    QApplication application(command_line.argc(), command_line.argv());
    QApplication::setQuitOnLastWindowClosed(false);  // the run time ends the loop itself
    int result = 1;
    try {
        result = program_entry();
    } catch (const std::exception& error) {
        std::cerr << "memegrid: " << error.what() << '\n';
    }
    // Each routine runs once, even if one of them registers more.
    const std::vector<std::function<void()>> routines = std::move(exit_routines());
    exit_routines().clear();
    for (const auto& routine : routines)
        routine();
    set_user_services(nullptr);
    desktop_services().reset();
    return result;
}

void initialise_run_time() {
    std::error_code ignored;
    std::filesystem::current_path(from_wide_gbk(run_directory()), ignored);
    keep_toolkit_settings_away();
    kit::install_font_substitutions();
    set_process_events_hook([] {
        NestedEventLoop nested;
        deliver_held_input();  // what came while the network was waited on goes first
        QCoreApplication::processEvents();
    });
    install_network_wait();
    desktop_services() = std::make_unique<QtUserServices>();
    set_user_services(desktop_services().get());
}

void register_exit_routine(std::function<void()> routine) {
    exit_routines().push_back(std::move(routine));
}

void load_start_window(std::string_view window) {
    try {
        load_window(window);
    } catch (const std::exception&) {
        message_box(gbk("载入启动窗口失败"));
        throw;
    }
}
