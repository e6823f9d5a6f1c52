#include "kit/still_pictures.h"

#include <QCache>
#include <QHash>
#include <future>
#include <memory>
#include "kit/decoding_pool.h"

#include "kit/picture_frames.h"

namespace kit {
namespace {

// Bounded by the pixels kept, so pictures that come and go cannot pile up; the program's own
// artwork takes a few megabytes.
QCache<QByteArray, QImage>& decoded() {
    static QCache<QByteArray, QImage> pictures(32 * 1024 * 1024);
    return pictures;
}

// Pictures being decoded on a worker; read and written on the GUI thread only.
QHash<QByteArray, std::shared_future<QImage>>& being_decoded() {
    static QHash<QByteArray, std::shared_future<QImage>> pending;
    return pending;
}

}  // namespace

void prepare_still_picture(const QByteArray& bytes) {
    if (bytes.isEmpty() || decoded().contains(bytes) || being_decoded().contains(bytes)) return;
    auto task =
        std::make_shared<std::packaged_task<QImage()>>([bytes] { return first_frame(bytes); });
    being_decoded().insert(bytes, task->get_future().share());
    decoding_pool().start([task] { (*task)(); });
}

QImage painted_still_picture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    if (const QImage* known = decoded().object(bytes)) return *known;
    QImage picture;
    if (const auto pending = being_decoded().find(bytes); pending != being_decoded().end()) {
        picture = pending->get();
        being_decoded().erase(pending);
    } else {
        picture = first_frame(bytes);
    }
    decoded().insert(bytes, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes()));
    return picture;
}

}  // namespace kit
