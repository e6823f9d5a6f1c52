#include "pictures/bmp_data_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "pictures/little_endian.h"

namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;  // the old OS/2 header with 16-bit sizes

// Info header sizes whose fields Qt's reader reads where this check reads them: the old
// header, and the 40-, 64-, 108- and 124-byte headers, whose first 40 bytes are alike. The
// reader takes any other size (the 52- and 56-byte Windows headers too) for the old layout
// with 16-bit sizes and no compression, so the two would disagree on the picture's size,
// depth and compression, and rows the check never saw would go unwritten.
bool known_header_size(std::uint32_t size) {
    switch (size) {
        case core_header_size:
        case 40:
        case 64:
        case 108:
        case 124:
            return true;
        default:
            return false;
    }
}

enum Compression : std::uint32_t {
    plain = 0,
    rle8 = 1,
    rle4 = 2,
    bitfields = 3,
    alpha_bitfields = 6
};

// Walks run-length data to its end-of-picture mark, or until every row has ended.
bool rle_data_complete(ByteView bytes, std::size_t at, std::int64_t rows, bool four_bit) {
    std::int64_t rows_ended = 0;
    while (at + 2 <= bytes.size()) {
        const std::uint8_t count = bytes[at];
        const std::uint8_t value = bytes[at + 1];
        at += 2;
        if (count != 0) continue;  // a run of one value
        if (value == 1) return true;
        if (value == 0) {
            if (++rows_ended >= rows) return true;
        } else if (value == 2) {
            at += 2;  // a jump right and down
        } else {
            const std::size_t literal = four_bit ? (value + 1) / 2 : value;
            at += literal + literal % 2;  // literal pixels, padded to two bytes
        }
    }
    return false;
}

}  // namespace

bool bmp_data_readable(ByteView bytes) {
    if (bytes.size() < file_header_size + 4) return false;
    const std::uint32_t data_offset = read_le(bytes, 10, 4);
    const std::uint32_t header_size = read_le(bytes, 14, 4);
    if (!known_header_size(header_size)) return false;
    const bool core = header_size == core_header_size;
    if (bytes.size() < file_header_size + header_size || data_offset > bytes.size()) return false;

    // Heights below zero mark rows stored top-down.
    auto signed_at = [&](std::size_t at) -> std::int64_t {
        return static_cast<std::int32_t>(read_le(bytes, at, 4));
    };
    const std::int64_t width = core ? read_le(bytes, 18, 2) : signed_at(18);
    const std::int64_t height = core ? read_le(bytes, 20, 2) : std::abs(signed_at(22));
    const std::uint32_t bits = read_le(bytes, core ? 24 : 28, 2);
    const std::uint32_t compression = core ? plain : read_le(bytes, 30, 4);

    // The reader takes the bit masks that follow a 40- or 64-byte header and the colour table
    // of a picture of up to 8 bits first, and goes on to the pixels from there, or from the
    // data offset when it lies further on: an offset into the masks or the table does not
    // take it back.
    std::uint64_t tables_end = file_header_size + header_size;
    if (header_size == 40 || header_size == 64) {
        if (compression == bitfields) tables_end += 12;
        if (compression == alpha_bitfields) tables_end += 16;
    }
    if (bits <= 8) {
        const std::uint32_t colours_used = core ? 0 : read_le(bytes, 46, 4);
        const std::uint64_t colours = colours_used != 0 ? colours_used : std::uint64_t{1} << bits;
        tables_end += colours * (core ? 3 : 4);
    }
    const std::uint64_t pixels_at = std::max<std::uint64_t>(data_offset, tables_end);
    if (pixels_at > bytes.size()) return false;

    switch (compression) {
        case plain:
        case bitfields:
        case alpha_bitfields: {
            const std::int64_t row_bytes = (width * bits + 31) / 32 * 4;
            const std::int64_t available = static_cast<std::int64_t>(bytes.size() - pixels_at);
            return width > 0 && (height == 0 || row_bytes <= available / height);
        }
        case rle8:
            return rle_data_complete(bytes, pixels_at, height, false);
        case rle4:
            return rle_data_complete(bytes, pixels_at, height, true);
        default:
            return false;  // JPEG, PNG and values no file should hold
    }
}
