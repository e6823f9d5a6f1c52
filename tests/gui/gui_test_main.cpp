// The GUI tests run on Qt's offscreen platform with one application object and the run
// time initialised as the program initialises it. No desktop services are installed: each
// test that needs them installs a UserServicesRecorder, so that nothing waits for a user.
#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/user_services.h"
#include "runtime/window_program.h"

namespace {
QtMessageHandler qt_messages = nullptr;

// The offscreen platform cannot raise a window and says so each time; nothing else is hidden.
void drop_raise_notices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text == QLatin1String("This plugin does not support raise()")) return;
    qt_messages(type, context, text);
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    qt_messages = qInstallMessageHandler(drop_raise_notices);
    QApplication application(argc, argv);
    initialise_run_time();
    set_user_services(nullptr);
    return RUN_ALL_TESTS();
}
