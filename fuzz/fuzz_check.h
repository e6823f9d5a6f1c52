// What the fuzz targets share: a failed property ends the run like a crash, so libFuzzer
// keeps the input that broke it, and texts cut from the fuzzer's bytes.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/text.h"

#define FUZZ_REQUIRE(condition)                                                             \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                         #condition);                                                       \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// A short text whose length the fuzzer chooses (a backslash escapes its end).
inline Text consume_text(FuzzedDataProvider& data, std::size_t max_length = 64) {
    return Text::from_bytes(data.ConsumeRandomLengthString(max_length));
}

inline Text consume_rest_as_text(FuzzedDataProvider& data) {
    return Text::from_bytes(data.ConsumeRemainingBytesAsString());
}

inline bool contains(const Text& text, const Text& piece) {
    return text.bytes().find(piece.bytes()) != std::string::npos;
}

// Every ASCII letter in lower case, byte by byte, second bytes of GBK characters included:
// two texts equal without regard to letter case stay equal after it.
inline std::string fold_every_byte(const Text& text) {
    std::string s = text.bytes();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
