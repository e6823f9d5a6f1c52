// Byte-exact conversion between character sets through iconv. Input that is not valid in
// the source set, and characters the target set lacks, become the replacement instead of
// failing, the way the Windows conversions substitute a default character.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Charset names as iconv knows them: "CP936" (GBK), "UTF-8", "UTF-16LE".
// Returns the converted bytes; `replacement` is written in the target set for each
// character that cannot be converted and once for each sequence broken or cut off in the
// source (UTF-8: once per maximal subpart), none of whose bytes is read again as a character
// of its own; a stateful charset stays in the mode it was shifted into. An unknown charset
// name gives an empty result.
std::string convert_charset(std::string_view input, const char* from, const char* to,
                            std::string_view replacement);

// Takes each piece of converted output, whole characters; false stops the conversion.
using CharsetSink = std::function<bool(std::string_view piece)>;

// As convert_charset, with the output handed to `sink` piece by piece as it is made, so that
// a long input need never be held converted in full. False for an unknown charset name.
bool convert_charset_in_pieces(std::string_view input, const char* from, const char* to,
                               std::string_view replacement, const CharsetSink& sink);

// GBK widened to every character, for names from outside the program (file and folder
// names). What GBK (code page 936) holds is written and read as GBK, byte for byte as
// "CP936" converts it; every other character is written as its GB18030 sequence, and a
// sequence GBK cannot read is read as GB18030. GB18030 reads every GBK text the same, so no
// GBK text converts differently; only what would have become `replacement` is kept. Input
// that neither reads, and the few private-use characters that GB18030 lacks too, become
// `replacement`.
std::string utf8_to_wide_gbk(std::string_view utf8, std::string_view replacement);
std::string wide_gbk_to_utf8(std::string_view bytes, std::string_view replacement);

// True when iconv knows a conversion between the two names.
bool charset_is_known(const char* from, const char* to);
