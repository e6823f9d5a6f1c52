// Conversions between the program's GBK texts, UTF-16 (little-endian units, two bytes
// each) and UTF-8, and the percent-encoding of URL parts. Every routine accepts any bytes:
// input that is not valid in its code page, and characters the target lacks, are replaced
// ("?" in GBK output) and never fail.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"

// The text (up to its first zero byte) as UTF-16 from GBK, ended by a zero unit unless
// `drop_terminator`; the empty text gives the empty byte set either way.
ByteSet text_to_utf16_bytes(const Text& text, bool drop_terminator = false);

// UTF-16 units as a GBK text, up to the first zero unit; an odd last byte is ignored.
Text utf16_bytes_to_text(const ByteSet& bytes);

// The UTF-8 bytes of the same characters, carried in a Text.
Text gbk_to_utf8(const Text& text);

// The text (up to its first zero byte) read in `code_page` (0 is the system code page,
// GBK here; 936 GBK; 65001 UTF-8), as UTF-16 units ended by a zero unit. A code page that
// is not known gives the empty byte set.
ByteSet multibyte_to_utf16(const Text& text, int code_page = 65001);

// UTF-16 units, up to the first zero unit, as bytes of `code_page` carried in a Text. A
// code page that is not known gives the empty text.
Text utf16_to_multibyte(const ByteSet& bytes, int code_page = 0);

// Every byte as "%" and two upper-case hex digits, except, with `keep_safe`, the 64 bytes
// "-", ".", 0-9, A-Z and a-z, which stay as they are. With `utf8` the UTF-8 bytes of the
// text are encoded instead of its GBK bytes.
Text url_encode(const Text& text, bool keep_safe = false, bool utf8 = false);
