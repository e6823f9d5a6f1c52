// Fixtures of the GUI tests: windows loaded from their stored definitions, user services
// that record, and mouse and key input that goes through Qt's own delivery.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include "app/program_entry.h"
#include "program/program_globals.h"
#include "program/window_names.h"
#include "runtime/user_services_recorder.h"
#include "runtime/window.h"
#include "windows/form_definition.h"
#include "windows/open_windows.h"

// The test window of tests/gui/forms/test_window.json.
inline constexpr std::string_view test_window = "test_window";

class WindowTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (std::string_view window : {main_window, update_window, tip_window, test_window}) {
            destroy_window(window);
        }
        clear_handlers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QWidget* widget(std::string_view window, std::string_view control) {
        QWidget* found = control_widget(window, control);
        EXPECT_NE(found, nullptr) << control;
        return found;
    }

    static void press(std::string_view window, std::string_view control, int x, int y,
                      Qt::MouseButton button = Qt::LeftButton) {
        QPointer<QWidget> pressed = widget(window, control);
        QTest::mousePress(pressed, button, {}, QPoint(x, y));
        // The press may have closed the window; its widgets go only later.
        if (pressed) QTest::mouseRelease(pressed, button, {}, QPoint(x, y));
    }

    static void move_to(std::string_view window, std::string_view control, int x, int y) {
        QTest::mouseMove(widget(window, control), QPoint(x, y));
    }

    // The window as its definition alone builds it: every event it binds gets a handler
    // that does nothing, so that the program's handlers leave its stored look as it is.
    static void bind_idle_handlers(std::string_view window) {
        const FormDefinition& form = form_definition(window);
        const auto idle = [](const EventArgs&) {};
        for (Event event : form.events)
            bind_handler(window, {}, event, idle);
        for (const ControlDefinition& control : form.controls) {
            for (Event event : control.events)
                bind_handler(window, control.name, event, idle);
        }
    }

    UserServicesRecorder services;
};

// The main window as its definition builds it, with the program's handlers, but for the
// start-up of its created event, which tests of the start-up run themselves.
class MainWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        bind_window_handlers();
        bind_handler(main_window, {}, Event::created, [](const EventArgs&) {});
        init_program_globals();
        load_window(main_window);
    }
};
