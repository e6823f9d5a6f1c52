#include "windows/screen_transparency.h"

#include <QGuiApplication>
#include <string>

// Xlib's macros (None, Bool, Status) would clash with Qt's headers: it comes last.
#include <X11/Xlib.h>

bool screen_shows_transparency() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return true;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    return XGetSelectionOwner(display, atom) != 0;
}
