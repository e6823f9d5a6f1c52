// Ends the process as soon as the first window has been painted: with it, a process's run
// time from exec to exit is its start-up up to the first frame on screen. It watches the
// application's events from the moment the application object exists and changes nothing
// the program does before that frame.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintWatch : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: it runs once the whole window has been painted and flushed.
            QTimer::singleShot(0, [] {
                QGuiApplication::sync();
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

void watch_first_paint() {
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_first_paint)
