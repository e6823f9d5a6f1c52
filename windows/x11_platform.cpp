#include "windows/x11_platform.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool user_chose_platform(int argc, char** argv) {
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    if (variable && *variable) return true;  // Qt ignores the variable when it is empty
    // Qt takes its options with one dash or two.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

// Qt takes its options with one dash or two.
std::string_view option_name(std::string_view word) {
    return word.starts_with("--") ? word.substr(1) : word;
}

template <typename Names>
bool names_one_of(const Names& names, std::string_view word) {
    return std::ranges::find(names, option_name(word)) != std::ranges::end(names);
}

// Qt's own options that take a value (-geometry, -title and -icon when the platform is xcb),
// and the xcb platform's.
constexpr std::string_view qt_options_with_value[] = {"-platformpluginpath",
                                                      "-platform",
                                                      "-platformtheme",
                                                      "-qwindowgeometry",
                                                      "-geometry",
                                                      "-qwindowtitle",
                                                      "-title",
                                                      "-qwindowicon",
                                                      "-icon"};
constexpr std::string_view xcb_options_with_value[] = {"-display", "-name", "-visual"};

// The X display the xcb platform opens, read from the command line (program name first) as
// Qt reads it: Qt's own options go first, each that takes a value with the word after it;
// among the words left the platform reads its own, and the last -display counts.
// "-display=NAME" is no option there.
std::string display_named(const std::vector<char*>& arguments) {
    std::vector<std::string_view> left;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (names_one_of(qt_options_with_value, arguments[i]))
            ++i;  // and its value
        else
            left.push_back(arguments[i]);
    }
    std::string display;
    // A last word takes no value, so it is no option either.
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        if (!names_one_of(xcb_options_with_value, left[i])) continue;
        if (option_name(left[i]) == "-display") display = left[i + 1];
        ++i;
    }
    return display;
}

char program_name[] = "memegrid";
char platform_option[] = "-platform";
char x11_platform[] = "xcb";

}  // namespace

X11PlatformCommandLine::X11PlatformCommandLine(int argc, char** argv)
    : arguments_(argv, argv + argc), chooses_x11_(!user_chose_platform(argc, argv)) {
    if (arguments_.empty()) arguments_.push_back(program_name);  // Qt's options follow a name
    if (chooses_x11_) arguments_.insert(arguments_.begin() + 1, {platform_option, x11_platform});
    display_ = display_named(arguments_);
    argc_ = static_cast<int>(arguments_.size());
    arguments_.push_back(nullptr);  // argv[argc] is null, as the system's own
}

bool x11_display_reachable(const std::string& name) {
    // Xlib, as Qt's xcb platform, opens DISPLAY's display when the name is empty.
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

std::string x11_display_missing_message(const std::string& name) {
    const char* display = std::getenv("DISPLAY");
    return std::string("memegrid: needs an X11 display (XWayland on a Wayland desktop); ") +
           (!name.empty()         ? "none could be opened at -display " + name
            : display && *display ? std::string("none could be opened at DISPLAY=") + display
                                  : std::string("DISPLAY is not set"));
}
