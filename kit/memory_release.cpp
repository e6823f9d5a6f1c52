#include "kit/memory_release.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "kit/decoding_pool.h"

namespace kit {

namespace {

// Long enough that a page's boxes, set one after another, are released once.
constexpr int settle_ms = 500;

}  // namespace

void release_freed_memory_soon() {
    if (!QCoreApplication::instance()) return;  // the process is ending: nothing to hand back
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(settle_ms);
        QObject::connect(timer, &QTimer::timeout, [] {
            // Trimming walks every heap; a worker does it, so the window goes on meanwhile.
            decoding_pool().start([] { malloc_trim(0); });
        });
    }
    timer->start();
}

}  // namespace kit
