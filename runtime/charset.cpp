#include "runtime/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text.h"

namespace {

// Converters kept open for the run, idle ones by pair of names. Opening a converter loads
// glibc's conversion modules and closing the last one unloads them again, which cost more
// than converting a whole page; a nested conversion (a sink that converts) takes a
// converter of its own, so one is never used twice at once.
class ConverterPool {
  public:
    ~ConverterPool() {
        for (auto& [names, idle] : idle_)
            for (iconv_t cd : idle)
                iconv_close(cd);
    }
    iconv_t take(const char* from, const char* to) {
        std::vector<iconv_t>& idle = idle_[{from, to}];
        if (idle.empty()) return iconv_open(to, from);
        iconv_t cd = idle.back();
        idle.pop_back();
        return cd;
    }
    void give_back(const char* from, const char* to, iconv_t cd) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        idle_[{from, to}].push_back(cd);
    }

  private:
    std::map<std::pair<std::string, std::string>, std::vector<iconv_t>> idle_;
};

ConverterPool& converter_pool() {
    thread_local ConverterPool pool;
    return pool;
}

class IconvHandle {
  public:
    IconvHandle(const char* from, const char* to)
        : from_(from), to_(to), handle_(converter_pool().take(from, to)) {}
    ~IconvHandle() {
        if (ok()) converter_pool().give_back(from_, to_, handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    const char* from_;
    const char* to_;
    iconv_t handle_;
};

// How many bytes of the source make the one character that could not be converted, so
// that it is replaced whole: a well-formed UTF-8 sequence, a UTF-16 surrogate pair, or a
// well-formed but unassigned GBK pair; otherwise a single byte (two for UTF-16).
std::size_t bad_char_length(std::string_view from, const unsigned char* p, std::size_t left) {
    if (from.starts_with("UTF-16")) {
        if (left >= 4 && (p[1] & 0xFC) == 0xD8 && (p[3] & 0xFC) == 0xDC) return 4;
        return left < 2 ? left : 2;
    }
    if (from == "UTF-8") {
        std::size_t n = p[0] >= 0xF0 && p[0] <= 0xF4   ? 4
                        : p[0] >= 0xE0 && p[0] <= 0xEF ? 3
                        : p[0] >= 0xC2 && p[0] <= 0xDF ? 2
                                                       : 1;
        if (n > left) return 1;
        for (std::size_t k = 1; k < n; ++k)
            if ((p[k] & 0xC0) != 0x80) return 1;
        return n;
    }
    if (from == "CP936") return gbk_char_length({reinterpret_cast<const char*>(p), left});
    return 1;
}

}  // namespace

bool charset_is_known(const char* from, const char* to) {
    return IconvHandle(from, to).ok();
}

namespace {

// What converts the characters that the conversion itself cannot: given the source bytes
// from one such character on, it gives how many bytes it took and their conversion, or
// nothing, and the character is replaced.
struct Widened {
    std::size_t length;
    std::string converted;
};
using Widening = std::optional<Widened> (*)(std::string_view rest);

bool convert_in_pieces(std::string_view input, const char* from, const char* to,
                       std::string_view replacement, Widening widening, const CharsetSink& sink) {
    IconvHandle cd(from, to);
    if (!cd.ok()) return false;
    char buffer[4096];
    char* in_ptr = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    // Where the last unconvertible sequence was replaced. Most converters stop in front of
    // such a sequence, some (glibc's EUC-KR among them) only after taking it in; which it
    // was shows when conversion goes on from there: a converter that stands still again
    // stopped in front of it, and the sequence is skipped.
    const char* replaced_at = nullptr;
    // Once the input is used up, one call without input ends the conversion: it writes what
    // a converter still holds (a character waiting for a combining mark, a shift back to the
    // initial state).
    bool finished = false;
    while (!finished) {
        const bool finishing = in_left == 0;
        char* out_ptr = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = finishing ? iconv(cd.get(), nullptr, nullptr, &out_ptr, &out_left)
                                         : iconv(cd.get(), &in_ptr, &in_left, &out_ptr, &out_left);
        const int error = errno;  // before the sink, which may convert as well
        const std::string_view piece(buffer, static_cast<std::size_t>(out_ptr - buffer));
        if (!piece.empty() && !sink(piece)) return true;
        if (rc != static_cast<std::size_t>(-1)) {
            finished = finishing;
            continue;
        }
        if (error == E2BIG && !piece.empty()) continue;  // the buffer is full; more follows
        // EILSEQ: an invalid sequence or a character the target lacks; EINVAL: a sequence
        // cut off at the end. Either way the sequence is widened, or replaced once, and
        // conversion goes on from the state the converter starts in.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        if (!finishing && in_ptr == replaced_at) {
            in_ptr += std::min(
                in_left,
                bad_char_length(from, reinterpret_cast<const unsigned char*>(in_ptr), in_left));
            in_left = static_cast<std::size_t>(input.data() + input.size() - in_ptr);
            continue;
        }
        const std::optional<Widened> widened =
            widening && !finishing ? widening({in_ptr, in_left}) : std::nullopt;
        if (widened) {
            if (!sink(widened->converted)) return true;
            in_ptr += widened->length;
            in_left -= widened->length;
            continue;
        }
        if (!sink(replacement)) return true;
        replaced_at = in_ptr;
        finished = finishing;  // a converter that cannot end cleanly has nothing more to give
    }
    return true;
}

// One character converted whole, or nothing: a character that converts to nothing (glibc
// drops the Unicode tag characters) counts as not converted.
std::optional<std::string> convert_one(std::string_view character, const char* from,
                                       const char* to) {
    IconvHandle cd(from, to);
    if (!cd.ok()) return std::nullopt;
    char buffer[16];
    char* in_ptr = const_cast<char*>(character.data());
    std::size_t in_left = character.size();
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd.get(), &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        iconv(cd.get(), nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        out_ptr == buffer)
        return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(out_ptr - buffer));
}

// GB18030 writes every code point beyond the BMP as four bytes counted on from 90 30 81 30,
// the lowest byte first (its last byte runs over 10 digits, the third over 126 bytes, ...).
constexpr char32_t kFirstBeyondBmp = 0x10000;
constexpr unsigned char kFirstLeadBeyondBmp = 0x90;

std::string four_bytes_beyond_bmp(char32_t code) {
    std::uint32_t rest = code - kFirstBeyondBmp;
    std::string bytes(4, '\0');
    bytes[3] = static_cast<char>(0x30 + rest % 10);
    rest /= 10;
    bytes[2] = static_cast<char>(0x81 + rest % 126);
    rest /= 126;
    bytes[1] = static_cast<char>(0x30 + rest % 10);
    bytes[0] = static_cast<char>(kFirstLeadBeyondBmp + rest / 10);
    return bytes;
}

char32_t code_beyond_bmp(const unsigned char* p) {
    return kFirstBeyondBmp +
           ((static_cast<char32_t>(p[0] - kFirstLeadBeyondBmp) * 10 + (p[1] - 0x30)) * 126 +
            (p[2] - 0x81)) *
               10 +
           (p[3] - 0x30);
}

std::string utf8_beyond_bmp(char32_t code) {
    return {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// A UTF-8 character GBK lacks, as GB18030 writes it. Beyond the BMP the four bytes are
// counted here, since glibc drops some of those characters (the tags of flag emoji).
std::optional<Widened> gb18030_of_utf8(std::string_view rest) {
    const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
    const std::size_t length = bad_char_length("UTF-8", p, rest.size());
    if (length == 4) {
        const char32_t code = (static_cast<char32_t>(p[0] & 0x07) << 18) |
                              (static_cast<char32_t>(p[1] & 0x3F) << 12) |
                              (static_cast<char32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (code >= kFirstBeyondBmp && code <= 0x10FFFF)
            return Widened{length, four_bytes_beyond_bmp(code)};
        return std::nullopt;
    }
    std::optional<std::string> converted = convert_one(rest.substr(0, length), "UTF-8", "GB18030");
    if (!converted) return std::nullopt;
    return Widened{length, std::move(*converted)};
}

// A GB18030 character that GBK cannot read, as UTF-8: a two-byte pair GBK leaves unassigned
// or a four-byte sequence.
std::optional<Widened> utf8_of_gb18030(std::string_view rest) {
    const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
    const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    std::size_t length = 0;
    if (rest.size() >= 2 && lead(p[0]) && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F) {
        length = 2;
    } else if (rest.size() >= 4 && lead(p[0]) && digit(p[1]) && lead(p[2]) && digit(p[3])) {
        length = 4;
        if (p[0] >= kFirstLeadBeyondBmp) {
            const char32_t code = code_beyond_bmp(p);
            if (code > 0x10FFFF) return std::nullopt;
            return Widened{length, utf8_beyond_bmp(code)};
        }
    } else {
        return std::nullopt;
    }
    std::optional<std::string> converted = convert_one(rest.substr(0, length), "GB18030", "UTF-8");
    if (!converted) return std::nullopt;
    return Widened{length, std::move(*converted)};
}

}  // namespace

bool convert_charset_in_pieces(std::string_view input, const char* from, const char* to,
                               std::string_view replacement, const CharsetSink& sink) {
    return convert_in_pieces(input, from, to, replacement, nullptr, sink);
}

std::string convert_charset(std::string_view input, const char* from, const char* to,
                            std::string_view replacement) {
    std::string out;
    out.reserve(input.size() * 2 + 8);
    convert_charset_in_pieces(input, from, to, replacement, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

namespace {

std::string convert_widened(std::string_view input, const char* from, const char* to,
                            Widening widening, std::string_view replacement) {
    std::string out;
    out.reserve(input.size() * 2 + 8);
    convert_in_pieces(input, from, to, replacement, widening, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

}  // namespace

std::string utf8_to_wide_gbk(std::string_view utf8, std::string_view replacement) {
    // Characters beyond the BMP, which GBK never holds, are counted out here and never
    // reach iconv: glibc drops some of them (the tags of flag emoji) without an error.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data() + at);
        if (p[0] < 0xF0 || bad_char_length("UTF-8", p, utf8.size() - at) != 4) continue;
        out += convert_widened(utf8.substr(from, at - from), "UTF-8", "CP936", gb18030_of_utf8,
                               replacement);
        const std::optional<Widened> beyond = gb18030_of_utf8(utf8.substr(at));
        out += beyond ? std::string_view(beyond->converted) : replacement;
        at += 3;
        from = at + 1;
    }
    return out + convert_widened(utf8.substr(from), "UTF-8", "CP936", gb18030_of_utf8, replacement);
}

std::string wide_gbk_to_utf8(std::string_view bytes, std::string_view replacement) {
    return convert_widened(bytes, "CP936", "UTF-8", utf8_of_gb18030, replacement);
}
