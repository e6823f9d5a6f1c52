// The kit's workers for decoding pictures away from the GUI thread.
#pragma once

#include <QThreadPool>

namespace kit {

// Made with the application and ended with it. Few threads: a start-up decodes a handful of
// pictures, and every further thread of the process makes each change of its memory map
// dearer.
QThreadPool& decoding_pool();

}  // namespace kit
