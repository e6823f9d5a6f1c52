/*
 * Places a picture in an area: the whole area unless fitted, or else at its own size or shrunk
 * with its aspect kept, centred.
 */
#include "kit/picture_placement.h"

namespace kit {

QRect picture_placement(QSize picture, QRect area, int display_mode) {
    if (display_mode != display_fitted || picture.isEmpty()) return area;
    QSize shown = picture;
    if (shown.width() > area.width() || shown.height() > area.height()) {
        shown = picture.scaled(area.size(), Qt::KeepAspectRatio);
    }
    const QPoint margin((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2);
    return QRect(area.topLeft() + margin, shown);
}

}  // namespace kit
