// Where a picture box draws its picture, by display mode.
#pragma once

#include <QRect>
#include <QSize>

namespace kit {

inline constexpr int display_stretched = 1;  // over the whole box
inline constexpr int display_fitted = 2;     // own size when it fits, else shrunk to fit; centred

// The rectangle within area that a picture of the given size is drawn into.
QRect picture_placement(QSize picture, QRect area, int display_mode);

}  // namespace kit
