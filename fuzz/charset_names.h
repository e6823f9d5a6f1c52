// Charset names for the targets that convert: every label of the label table, every name
// glibc's iconv knows, or a short text of the fuzzer's own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/charset_labels.h"

// The names `iconv -l` lists, without their "//" ends; none when the tool is missing.
inline std::vector<std::string> iconv_charset_names() {
    std::vector<std::string> names;
    FILE* list = popen("iconv -l 2>/dev/null", "r");
    if (!list) return names;
    std::string name;
    for (int c = std::fgetc(list);; c = std::fgetc(list)) {
        if (c == EOF || c == ',' || c == ' ' || c == '\n') {
            while (!name.empty() && name.back() == '/')
                name.pop_back();
            if (!name.empty()) names.push_back(name);
            name.clear();
            if (c == EOF) break;
        } else {
            name += static_cast<char>(c);
        }
    }
    pclose(list);
    return names;
}

// The label table's labels (`labels` true) or its converters' names, then glibc's names.
inline std::vector<std::string> charset_names(bool labels) {
    std::vector<std::string> names;
    for (const auto& [label, converter] : all_charset_labels())
        names.emplace_back(labels ? label : converter);
    for (std::string& name : iconv_charset_names())
        names.push_back(std::move(name));
    return names;
}

// A name from `names` when the first byte taken from the back says so, else a short text
// from the front (so that a saved input names its charset whatever the lists hold).
inline std::string consume_charset_name(FuzzedDataProvider& data,
                                        const std::vector<std::string>& names) {
    if (!data.ConsumeBool() || names.empty()) return consume_text(data, 24).bytes();
    return names[data.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
}
