// Stand-ins for the Windows code-page conversions (MultiByteToWideChar and
// WideCharToMultiByte) over iconv. Wide text is UTF-16 in little-endian byte order, two
// bytes per unit, held in a std::string of bytes. Like the Windows functions called
// without error flags, they accept any input: a byte sequence not valid in the source and
// a character the target lacks are replaced, never a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/charset.h"

// Code page numbers with a meaning here. The system code page is GBK, as the program's
// texts assume; other numbers N are iconv's "CP<N>" when iconv knows it (1252, 950, ...).
constexpr int kCodePageSystem = 0;  // CP_ACP
constexpr int kCodePageGbk = 936;
constexpr int kCodePageUtf8 = 65001;  // CP_UTF8

// `bytes` read in `code_page`, as UTF-16LE units (no terminator is added or removed).
// Invalid input becomes U+FFFD when read as UTF-8 and "?" in other code pages. nullopt for
// a code page that is not known.
std::optional<std::string> multibyte_to_wide(std::string_view bytes, int code_page);

// UTF-16LE units (an odd last byte counts as an invalid unit) as bytes of `code_page`.
// Characters the code page lacks become "?"; a lone surrogate written as UTF-8 becomes
// U+FFFD. nullopt for a code page that is not known.
std::optional<std::string> wide_to_multibyte(std::string_view utf16le, int code_page);

// UTF-16LE units with each character and the combining marks that follow it composed into
// one precomposed character where Unicode has one ("a" + U+0301 gives U+00E1), as the
// Windows conversion's composite check does before it writes a code page; every other unit,
// a lone surrogate and an odd last byte included, stays as it is.
std::string compose_combining_marks(std::string_view utf16le);

// `bytes` read in the charset `charset_name` as iconv names it (letter case ignored), as
// UTF-16LE units; invalid input becomes U+FFFD. nullopt when iconv does not know the name
// (or it holds a "/", which iconv would read as options).
std::optional<std::string> charset_to_wide(std::string_view bytes, const std::string& charset_name);
// The same, handed to `sink` in pieces of whole units as they are made (runtime/charset.h).
bool charset_to_wide_in_pieces(std::string_view bytes, const std::string& charset_name,
                               const CharsetSink& sink);
