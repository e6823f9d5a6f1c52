// The kit's workers for decoding pictures away from the GUI thread.
#pragma once

#include <QThreadPool>

namespace kit {

// Made with the application and ended with it. A worker per core, two at least and four at
// most: a page of large photos decodes side by side, so quick paging keeps the window live,
// while more threads would hold more decoded pictures at once and make each change of the
// process's memory map dearer.
QThreadPool& decoding_pool();

}  // namespace kit
