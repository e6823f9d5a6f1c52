// The windows that are open now, with their controls by name. Internal to the run time's
// Qt side; tests reach a window's widgets through it.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "windows/form_window.h"

struct OpenControl {
    QWidget* widget;
    kit::Control* control;
};

struct OpenWindow {
    std::string name;
    std::string owner;  // the open window this one goes with; empty for none
    FormWindow* widget = nullptr;
    std::map<std::string, OpenControl, std::less<>> controls;
    QPointer<QEventLoop> modal_loop;  // while a modal load waits for the window to go
    bool closing = false;             // its will_be_destroyed event is running
};

// The registered window of that name, closing or not; nullptr when there is none.
OpenWindow* find_open_window(std::string_view name);
OpenWindow& register_open_window(std::unique_ptr<OpenWindow> window);
std::unique_ptr<OpenWindow> unregister_open_window(std::string_view name);
// The names of the windows whose owner is the named one.
std::vector<std::string> windows_owned_by(std::string_view owner);
bool no_window_open();

// The widget of an open window or of one of its controls; nullptr when there is none.
QWidget* window_widget(std::string_view window);
QWidget* control_widget(std::string_view window, std::string_view control);
