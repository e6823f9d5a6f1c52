#include "windows/x11_platform.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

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

char program_name[] = "memegrid";
char platform_option[] = "-platform";
char x11_platform[] = "xcb";

}  // namespace

X11PlatformCommandLine::X11PlatformCommandLine(int argc, char** argv)
    : arguments_(argv, argv + argc), chooses_x11_(!user_chose_platform(argc, argv)) {
    if (arguments_.empty()) arguments_.push_back(program_name);  // Qt's options follow a name
    if (chooses_x11_) arguments_.insert(arguments_.begin() + 1, {platform_option, x11_platform});
    argc_ = static_cast<int>(arguments_.size());
    arguments_.push_back(nullptr);  // argv[argc] is null, as the system's own
}

bool x11_display_reachable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

std::string x11_display_missing_message() {
    const char* display = std::getenv("DISPLAY");
    return std::string("memegrid: needs an X11 display (XWayland on a Wayland desktop); ") +
           (display && *display ? std::string("none could be opened at DISPLAY=") + display
                                : std::string("DISPLAY is not set"));
}
