#include "kit/decoding_pool.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>

#include "pictures/picture_decoding.h"

namespace kit {

namespace {

// Qt's image readers look up their plugins at their first use, which takes tens of
// milliseconds. A one-pixel BMP read on a worker as soon as the pool exists does that while
// the start-up waits on the network, not when the first downloaded picture is checked.
void warm_image_readers() {
    static const ByteSet one_pixel_bmp = {
        'B', 'M', 58,  0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                     // file header
        40,  0,   0,   0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
        4,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0,  //
        255, 255, 255, 0};                                                   // one white pixel
    decode_picture(one_pixel_bmp);
}

}  // namespace

QThreadPool& decoding_pool() {
    // A child of the application: its end waits for the workers, so none is left decoding
    // while the application goes.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        // Qt's image readers share one allocation limit, read by every reader: written here,
        // before any worker exists, it is never written while a worker reads it.
        bound_image_reader_memory();
        // Every thread that allocates would otherwise get a heap of its own, and the frames
        // the workers make and the window's thread lets go leave free room in each of them:
        // two heaps for all keep a page of large animations some tens of MiB smaller at its
        // peak, at no cost that shows.
        mallopt(M_ARENA_MAX, 2);
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
        pool->start(warm_image_readers);
    }
    return *pool;
}

}  // namespace kit
