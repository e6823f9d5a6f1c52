// A counted block of bytes: picture data, UTF-16 buffers, downloaded bodies.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using ByteSet = std::vector<std::uint8_t>;
// Bytes held by someone else, read where they lie: a byte set, or the bytes a picture box
// holds, which decoding on several threads at once never copies.
using ByteView = std::span<const std::uint8_t>;

inline ByteSet byte_set_from(std::string_view bytes) {
    return ByteSet(bytes.begin(), bytes.end());
}
inline std::string_view byte_set_view(const ByteSet& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
