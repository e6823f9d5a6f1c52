// The baseline of the picture benchmark: a minimal Qt 6 window of the main window's size that
// only waits, to compare the program's idle CPU and resident memory against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("minimal");
    window.resize(653, 653);
    window.show();
    return application.exec();
}
