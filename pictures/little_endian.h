// Little-endian fields of picture headers (BMP, icon directories).
#pragma once

#include <cstdint>

#include "runtime/byte_set.h"

// The unsigned value of `size` bytes (at most 4) at `at`, least significant first; the caller
// has checked that they lie inside `bytes`.
inline std::uint32_t read_le(ByteView bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + i];
    return value;
}
