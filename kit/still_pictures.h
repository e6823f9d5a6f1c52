// The still pictures of the windows' artwork (window faces, label pictures) in the form they
// are painted, decoded once per distinct picture and kept for the run: a window loaded
// again, or a label whose picture is swapped back and forth, does not decode it anew.
#pragma once

#include <QByteArray>
#include <QImage>

namespace kit {

// The first frame of the picture the bytes hold, premultiplied as it is painted; a null
// image when they hold none. Pictures are told apart by their bytes.
QImage painted_still_picture(const QByteArray& bytes);

// Starts decoding the picture on a worker of the kit's decoding pool, for a control that will
// paint it soon: painted_still_picture then takes the worker's result, waiting for it if need
// be, instead of decoding the picture on the GUI thread when it is first painted.
void prepare_still_picture(const QByteArray& bytes);

}  // namespace kit
