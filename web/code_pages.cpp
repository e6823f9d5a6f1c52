#include "web/code_pages.h"

ByteSet text_to_utf16_bytes(const Text&, bool) {
    return {};
}
Text utf16_bytes_to_text(const ByteSet&) {
    return {};
}
Text gbk_to_utf8(const Text&) {
    return {};
}
ByteSet multibyte_to_utf16(const Text&, int) {
    return {};
}
Text utf16_to_multibyte(const ByteSet&, int) {
    return {};
}
Text url_encode(const Text&, bool, bool) {
    return {};
}
