// Charset labels, as pages declare them, mapped to converters the way the WHATWG Encoding
// Standard's label table maps them to encodings: every GB2312 label reads as GBK, the Big5
// labels as Big5 with the Hong Kong extension, "iso-8859-1" and "ascii" as windows-1252,
// and so on.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The converter of the standard's replacement encoding, which iconv does not have: a body
// in it reads as one replacement character.
inline constexpr std::string_view kReplacementConverter = "replacement";

// The iconv name of the converter that `label` names (ASCII letter case ignored, ASCII
// whitespace around it trimmed), kReplacementConverter for the labels of the replacement
// encoding, nullopt for a label the standard does not list.
std::optional<std::string_view> converter_for_charset_label(std::string_view label);

// Every label the table lists with the converter it names, in the table's order (for tools
// that go through them all).
std::vector<std::pair<std::string_view, std::string_view>> all_charset_labels();
