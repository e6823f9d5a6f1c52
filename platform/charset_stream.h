// Re-decoding of a page body from the charset its meta tag declares: reads the body bytes
// as text in that charset and turns the result into the program's GBK text form.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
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

// Appends the body's next piece to `piece`; false when no piece is left.
using BodyPieceSource = std::function<bool(std::string& piece)>;

// The same for a body handed over in pieces by `next_piece`, each let go as the conversion
// goes on, so that a large body is not held whole beside its page text; `body_size` is how
// long the body is expected to be. Where the encoding allows (no shift state, and a byte
// below 0x30 always stands for itself: UTF-8, GBK, GB18030, Shift_JIS, EUC-JP, EUC-KR and
// the single-byte encodings), the body is converted in steps cut right after such a byte,
// which gives exactly the page that converting it whole gives; in any other encoding the
// pieces are gathered and converted whole. An unknown label returns false and takes no piece.
bool redecode_body_pieces(const BodyPieceSource& next_piece, std::size_t body_size,
                          const Text& charset, Text& page_text);

// The same with steps of about `step_bytes` rather than a megabyte, both for the body and for
// the wide text made of it: short steps end all over a short body, as a test needs them to.
bool redecode_body_pieces(const BodyPieceSource& next_piece, std::size_t body_size,
                          const Text& charset, Text& page_text, std::size_t step_bytes);
