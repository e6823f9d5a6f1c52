// Helpers the tests share for writing and reading texts as raw GBK bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"
#include "runtime/text_list.h"

// A text from bytes written as they are (GBK, or deliberately invalid bytes).
inline Text raw(std::string_view bytes) {
    return Text::from_bytes(bytes);
}

// A list's items as plain byte strings, for comparing with a table of expected items.
inline std::vector<std::string> as_strings(const TextList& items) {
    std::vector<std::string> out;
    for (const Text& item : items)
        out.push_back(item.bytes());
    return out;
}
