// The start-up floor's window: a minimal Qt 6 program that shows one frameless window of the
// main window's size and ends at its first frame (startup_first_paint.cpp).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(653, 653);
    window.show();
    return QApplication::exec();
}
