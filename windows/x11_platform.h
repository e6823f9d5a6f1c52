// The toolkit platform the program's windows are made for: X11.
#pragma once

#include <string>
#include <vector>

// The windows place themselves by screen coordinates (the update and tip windows over the
// main window, the balloon at the pointer), which X11 allows and Wayland does not: there
// the compositor places every top-level window. Qt 6 runs on Wayland whenever the session
// is Wayland and its Wayland plugin is installed, so, unless the user chose a platform
// (QT_QPA_PLATFORM, or -platform on the command line), the program asks for xcb, which a
// Wayland desktop serves through XWayland.
class X11PlatformCommandLine {
  public:
    // Keeps argv's pointers; argv outlives this object.
    X11PlatformCommandLine(int argc, char** argv);

    // True when the command line asks for xcb on the user's behalf.
    bool chooses_x11() const { return chooses_x11_; }

    // The X display the user names with -display (or --display), the one Qt's xcb platform
    // opens; empty when none is named, and then DISPLAY is used.
    const std::string& display() const { return display_; }

    // The command line for QApplication, which keeps both: this object must outlive it.
    int& argc() { return argc_; }
    char** argv() { return arguments_.data(); }

  private:
    std::vector<char*> arguments_;
    int argc_ = 0;
    bool chooses_x11_ = false;
    std::string display_;
};

// True when the X display `display` can be opened (where DISPLAY points when it is empty).
bool x11_display_reachable(const std::string& display);

// What the program says when it needs an X display and none can be opened at `display`
// (DISPLAY's when it is empty).
std::string x11_display_missing_message(const std::string& display);
