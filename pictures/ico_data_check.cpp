#include "pictures/ico_data_check.h"

#include <algorithm>
#include <cstdint>

#include "pictures/little_endian.h"

namespace {

constexpr std::size_t directory_header_size = 6;
constexpr std::size_t directory_entry_size = 16;
constexpr std::uint32_t bitmap_header_size = 40;

bool starts_as_png(ByteView bytes, std::size_t at) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() - at >= sizeof signature &&
           std::equal(std::begin(signature), std::end(signature), bytes.begin() + at);
}

// One picture of the icon, `length` bytes at `at`, which lie inside the file. A PNG is
// checked whole by the PNG reader Qt hands it to; a bitmap here.
bool picture_readable(ByteView bytes, std::size_t entry, std::size_t at, std::size_t length) {
    if (starts_as_png(bytes, at)) return true;
    if (length < bitmap_header_size || read_le(bytes, at, 4) != bitmap_header_size) return false;
    const std::int64_t header_width = static_cast<std::int32_t>(read_le(bytes, at + 4, 4));
    const std::int64_t header_height = static_cast<std::int32_t>(read_le(bytes, at + 8, 4));
    const std::uint32_t planes = read_le(bytes, at + 12, 2);
    const std::uint32_t header_bits = read_le(bytes, at + 14, 2);
    const std::uint32_t compression = read_le(bytes, at + 16, 4);
    const std::uint32_t colours_used = read_le(bytes, at + 32, 4);
    // The directory stores 0 for a side of 256; the bitmap's height counts the mask too.
    const std::int64_t width = bytes[entry] == 0 ? 256 : bytes[entry];
    const std::int64_t height = bytes[entry + 1] == 0 ? 256 : bytes[entry + 1];
    const std::uint32_t bits = header_bits != 0 ? header_bits : read_le(bytes, entry + 6, 2);
    if (header_width != width || header_height != 2 * height || planes > 1 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    std::uint64_t needed = bitmap_header_size;
    if (bits <= 8) {
        const std::uint64_t table = std::uint64_t{1} << bits;
        needed += 4 * std::max<std::uint64_t>(table, colours_used);
    }
    needed += static_cast<std::uint64_t>(height) * ((width * bits + 31) / 32 * 4);
    // A 32-bit picture carries its own alpha, and writers often leave its mask out.
    if (bits != 32) needed += static_cast<std::uint64_t>(height) * ((width + 31) / 32 * 4);
    return needed <= length;
}

}  // namespace

bool ico_data_readable(ByteView bytes) {
    if (bytes.size() < directory_header_size) return false;
    const std::uint32_t count = read_le(bytes, 4, 2);
    const std::uint64_t directory_end =
        directory_header_size + std::uint64_t{count} * directory_entry_size;
    if (count == 0 || directory_end > bytes.size()) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory_header_size + i * directory_entry_size;
        const std::uint64_t length = read_le(bytes, entry + 8, 4);
        const std::uint64_t at = read_le(bytes, entry + 12, 4);
        if (at < directory_end || at + length > bytes.size()) return false;
        if (!picture_readable(bytes, entry, at, length)) return false;
    }
    return true;
}
