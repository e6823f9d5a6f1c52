// The floor the benchmarks measure the program against: a minimal Qt 6 program that shows
// one frameless window of the main window's size and waits. The picture benchmark takes its
// idle CPU and resident memory; the start-up benchmark links it with startup_first_paint.cpp,
// which ends it at its first frame.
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
