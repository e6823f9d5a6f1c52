// The floor the benchmarks measure the program against: a minimal Qt 6 program that shows
// one frameless window of the main window's size, centred on the screen as the main window
// is, and waits. The picture benchmark takes its idle CPU and resident memory. Given a text,
// it shows it in a blue label near the bottom, where the start-up benchmark watches for it:
// the first text laid out in a Chinese font is part of any such program's start.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(653, 653);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    if (argc > 1) {
        auto* label = new QLabel(QString::fromUtf8(argv[1]), &window);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 96, 255));
        label->setPalette(palette);
        label->setGeometry(22, 600, 300, 24);
    }
    window.show();
    return QApplication::exec();
}
