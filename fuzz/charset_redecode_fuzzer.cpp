// The re-decoding of a page body in its declared charset, over any bytes and charset names
// (every label of the table, glibc's names, any text): an unknown name leaves the page text
// alone, a known one gives a text without zero bytes, and GBK or UTF-8 bodies of valid GBK
// text give that text back.
#include <string>

#include "fuzz/charset_names.h"
#include "fuzz/fuzz_check.h"
#include "platform/charset_stream.h"
#include "web/code_pages.h"

namespace {
std::vector<std::string> charsets;
}  // namespace

// The lists are made before the first input, whose time limit they would take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    charsets = charset_names(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Text charset = Text::from_bytes(consume_charset_name(data, charsets));
    const ByteSet body = byte_set_from(data.ConsumeRemainingBytesAsString());

    // The body as valid GBK (what a conversion gives), sent in GBK and in UTF-8.
    const Text valid =
        utf16_bytes_to_text(text_to_utf16_bytes(Text::from_bytes(byte_set_view(body))));
    Text from_gbk;
    FUZZ_REQUIRE(
        redecode_body_text(byte_set_from(valid.bytes()), Text::from_bytes("GBK"), from_gbk));
    FUZZ_REQUIRE(from_gbk == valid);
    Text from_utf8;
    FUZZ_REQUIRE(redecode_body_text(byte_set_from(gbk_to_utf8(valid).bytes()),
                                    Text::from_bytes("utf-8"), from_utf8));
    FUZZ_REQUIRE(from_utf8 == valid);

    const Text untouched = Text::from_bytes("untouched");
    Text page = untouched;
    if (redecode_body_text(body, charset, page)) {
        FUZZ_REQUIRE(page.bytes().find('\0') == std::string::npos);
    } else {
        FUZZ_REQUIRE(page == untouched);
    }

    return 0;
}
