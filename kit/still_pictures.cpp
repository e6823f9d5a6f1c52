#include "kit/still_pictures.h"

#include <QCache>

#include "kit/picture_frames.h"

namespace kit {

QImage painted_still_picture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Bounded by the pixels kept, so pictures that come and go cannot pile up; the program's
    // own artwork takes a few megabytes.
    static QCache<QByteArray, QImage> decoded(32 * 1024 * 1024);
    if (const QImage* known = decoded.object(bytes)) return *known;
    const QImage picture = first_frame(bytes);
    decoded.insert(bytes, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes()));
    return picture;
}

}  // namespace kit
