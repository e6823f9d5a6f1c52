// Checking downloads while the next ones download: each check decodes a whole picture (at a
// reduced scale where it can), so eight large photos checked one after another on the
// caller's thread hold it for eight decodings.
#include "pictures/picture_checks.h"

#include "pictures/picture_decoding.h"

PictureChecks::PictureChecks() {
    // Qt's image readers read their shared limit unguarded: it is written before any thread
    // that may read it starts.
    bound_image_reader_memory();
}

PictureChecks::~PictureChecks() {
    wait();
}

void PictureChecks::check(ByteSet& bytes) {
    if (running_.size() == most_at_once) running_.pop_front();  // joins the oldest
    running_.emplace_back([&bytes] {
        if (!picture_decodes(bytes)) bytes = ByteSet();
    });
}

void PictureChecks::wait() {
    running_.clear();
}
