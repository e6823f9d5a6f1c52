#include "kit/decoding_pool.h"

#include <QCoreApplication>
#include <QPointer>

namespace kit {

QThreadPool& decoding_pool() {
    // A child of the application: its end waits for the workers, so none is left decoding
    // while the application goes.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

}  // namespace kit
