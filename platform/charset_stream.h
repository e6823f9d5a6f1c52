// Re-decoding of a page body from the charset its meta tag declares: reads the body bytes
// as text in that charset and turns the result into the program's GBK text form.
#pragma once

#include <string_view>

#include "runtime/byte_set.h"
#include "runtime/text.h"

// Decodes `body_bytes` in the encoding that the label `charset` names (a label of the WHATWG
// Encoding Standard: "utf-8", "GB2312", "big5", "iso-8859-1", ...; letter case ignored)
// and writes the result, as GBK, into `page_text`: up to the first zero character, a
// leading byte-order mark left out, every character that GBK lacks and every byte sequence
// not valid in the encoding written as "?". Returns true then. A label the standard does
// not list (or an empty one) returns false and leaves `page_text` untouched, so the caller
// keeps the page text as it was received.
bool redecode_body_text(std::string_view body_bytes, const Text& charset, Text& page_text);
bool redecode_body_text(const ByteSet& body_bytes, const Text& charset, Text& page_text);
