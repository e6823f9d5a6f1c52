#include "platform/charset_stream.h"

bool redecode_body_text(const ByteSet&, const Text&, Text&) {
    return false;
}
