#include "runtime/charset.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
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

// The length of the UTF-8 sequence at `p` that could not be converted, the Unicode way: a
// well-formed sequence (a character the target lacks) whole, else its maximal subpart, the
// longest start of a well-formed sequence, and at least one byte. "E4 B8" cut off is one
// sequence; "F0 80" is two, since no well-formed sequence starts F0 80.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t left) {
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
        if (p[0] == 0xE0) second_low = 0xA0;   // no overlong forms
        if (p[0] == 0xED) second_high = 0x9F;  // no surrogates
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
        if (p[0] == 0xF0) second_low = 0x90;
        if (p[0] == 0xF4) second_high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 1;
    }
    std::size_t taken = 1;
    for (; taken < length && taken < left; ++taken) {
        const unsigned char low = taken == 1 ? second_low : 0x80;
        const unsigned char high = taken == 1 ? second_high : 0xBF;
        if (p[taken] < low || p[taken] > high) break;
    }
    return taken;
}

bool is_utf8_name(const char* name) {
    return ::strcasecmp(name, "UTF-8") == 0 || ::strcasecmp(name, "UTF8") == 0;
}

// The length of the GB18030 sequence at `p` that could not be converted: a pair, or four
// bytes of the form lead, digit, lead, digit, whole (one that names no character); a start of
// either cut off by the end of the input whole; otherwise the lead alone, with the trail of a
// pair unless that is ASCII. glibc takes a lead and a digit with any third byte for a
// sequence cut off, so it is not asked: the bytes after the lead that break the form are read
// again ("81 30 3C" is one replacement, then "0<").
std::size_t gb18030_sequence_length(const unsigned char* p, std::size_t left) {
    const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    if (!lead(p[0]) || left == 1) return 1;
    if (!digit(p[1])) return p[1] >= 0x80 ? 2 : 1;
    if (left == 2) return 2;
    if (!lead(p[2])) return 1;
    if (left == 3) return 3;
    return digit(p[3]) ? 4 : 1;
}

bool is_gb18030_name(const char* name) {
    return ::strcasecmp(name, "GB18030") == 0;
}

// What the sequences of a source charset look like, as far as finding where one that cannot
// be converted ends needs to know.
struct SourceForm {
    // Bytes per code unit: 2 or 4 for the UTF-16 and UTF-32 forms, else 1.
    std::size_t unit = 1;
    // Characters of more than one byte led by a byte from 0x80 on (GBK, EUC-KR, Shift_JIS).
    bool eight_bit_leads = false;
};

// Asked once per pair of names, of a converter in its initial state: a UTF-16 or UTF-32
// form reads that many zero bytes as one character and fewer as a unit cut off; a charset
// with 8-bit lead bytes takes one of them alone for a character cut off.
SourceForm source_form(const char* from, const char* to) {
    thread_local std::map<std::pair<std::string, std::string>, SourceForm> known;
    const auto [entry, added] = known.try_emplace({from, to});
    if (!added) return entry->second;
    const auto read_alone = [&](std::string_view bytes) {
        iconv_t cd = converter_pool().take(from, to);
        if (cd == reinterpret_cast<iconv_t>(-1)) return EBADF;
        char* in_ptr = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size();
        char out[16];
        char* out_ptr = out;
        std::size_t out_left = sizeof out;
        const bool read =
            iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
        const int error = read ? 0 : errno;
        converter_pool().give_back(from, to, cd);
        return error;
    };
    SourceForm& form = entry->second;
    constexpr std::string_view zeros("\0\0\0\0", 4);
    for (std::size_t unit : {1, 2, 4}) {
        if (read_alone(zeros.substr(0, unit)) == 0) {
            form.unit = unit;
            break;
        }
    }
    for (int byte = 0x80; form.unit == 1 && byte <= 0xFF && !form.eight_bit_leads; ++byte) {
        const char alone = static_cast<char>(byte);
        form.eight_bit_leads = read_alone({&alone, 1}) == EINVAL;
    }
    return form;
}

// Whether the byte that broke a character begun by `lead` belongs to the broken sequence
// rather than standing for itself. After an 8-bit lead byte any byte but ASCII belongs, as
// the trail of a pair that is not assigned; an ASCII byte is read as itself, so that no
// markup is swallowed. After a 7-bit start (a two-byte mode or an escape sequence of the
// ISO-2022 forms) a graphic ASCII byte belongs, and a control (a line break, ESC) does not.
bool belongs_to_broken_sequence(unsigned char lead, unsigned char byte) {
    return lead >= 0x80 ? byte >= 0x80 : byte >= 0x21 && byte <= 0x7E;
}

// The longest character of any charset, in bytes (GB18030, EUC-TW); the start of one that a
// converter takes for a character cut off is at most one byte shorter.
constexpr std::size_t kLongestSequence = 4;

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

// What the converter does with the first `length` bytes at `at`, in the state it is in.
enum class StartRead { cut_off, broken, converted };

StartRead read_start(iconv_t cd, char*& at, std::size_t length, std::string& converted) {
    char* in_ptr = at;
    std::size_t in_left = length;
    char buffer[64];
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int error = errno;
    if (rc == static_cast<std::size_t>(-1) && in_ptr == at)
        return error == EINVAL ? StartRead::cut_off : StartRead::broken;
    converted.assign(buffer, static_cast<std::size_t>(out_ptr - buffer));
    at = in_ptr;
    return StartRead::converted;
}

// The input a call is given: all of it, or a short stretch after a character that could not
// be converted, grown again call by call.
constexpr std::size_t kWholeInput = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kShortWindow = 64;

std::size_t grown(std::size_t window) {
    return window >= kWholeInput / 2 ? kWholeInput : window * 2;
}

bool convert_in_pieces(std::string_view input, const char* from, const char* to,
                       std::string_view replacement, Widening widening, const CharsetSink& sink) {
    IconvHandle cd(from, to);
    if (!cd.ok()) return false;
    const bool utf8_source = is_utf8_name(from);
    const bool gb18030_source = is_gb18030_name(from);
    char buffer[4096];
    char* in_ptr = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    const char* const in_end = input.data() + input.size();
    const auto skip = [&](std::size_t length) {
        in_ptr += std::min(length, in_left);
        in_left = static_cast<std::size_t>(in_end - in_ptr);
    };
    // The length of the sequence at in_ptr that the converter stood still in front of, in
    // the state it reached there, so that it is replaced once and none of its bytes is read
    // again as a character of its own. 0 when asking the converter read a character after
    // all; it went to the sink then.
    const auto broken_length = [&]() -> std::size_t {
        const auto* p = reinterpret_cast<const unsigned char*>(in_ptr);
        if (utf8_source) return utf8_sequence_length(p, in_left);
        if (gb18030_source) return gb18030_sequence_length(p, in_left);
        if (std::string_view(from) == "CP936") return gbk_char_length({in_ptr, in_left});
        const SourceForm form = source_form(from, to);
        if (form.unit > 1) {
            // A surrogate pair the target lacks goes whole.
            if (form.unit == 2 && in_left >= 4 && (p[1] & 0xFC) == 0xD8 && (p[3] & 0xFC) == 0xDC)
                return 4;
            return form.unit;
        }
        // Other charsets are asked: the bytes the converter takes for the start of a
        // character cut off, and the byte that broke it when that belongs to it.
        std::size_t started = 0;
        while (started + 1 < std::min(in_left, kLongestSequence)) {
            std::string converted;
            const StartRead read = read_start(cd.get(), in_ptr, started + 1, converted);
            if (read == StartRead::converted) {
                in_left = static_cast<std::size_t>(in_end - in_ptr);
                return sink(converted) ? 0 : std::string::npos;
            }
            if (read == StartRead::broken) break;
            ++started;
        }
        // A byte that leads no assigned pair at all (a row a charset leaves empty) still
        // leads a pair where such bytes lead pairs.
        if (started == 0 && form.eight_bit_leads && p[0] >= 0x81 && p[0] <= 0xFE) started = 1;
        if (started == 0) return 1;
        return started < in_left && belongs_to_broken_sequence(p[0], p[started]) ? started + 1
                                                                                 : started;
    };
    // Where the last unconvertible sequence was replaced. Most converters stop in front of
    // such a sequence, some (glibc's EUC-KR among them) only after taking it in; which it
    // was shows when conversion goes on from there: a converter that stands still again
    // stopped in front of it, and the sequence is skipped.
    const char* replaced_at = nullptr;
    // Once the input is used up, one call without input ends the conversion: it writes what
    // a converter still holds (a character waiting for a combining mark, a shift back to the
    // initial state).
    bool finished = false;
    // How much input one call is given. After a character that cannot be converted glibc
    // works its way back to it through the whole stretch the call converted ahead, so a text
    // dense with such characters (a page of junk) would cost microseconds for each; the
    // stretch is kept short after one, and doubles again with each call that goes through.
    std::size_t window = kWholeInput;
    while (!finished) {
        const bool finishing = in_left == 0;
        char* out_ptr = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t given = std::min(in_left, window);
        const bool cut_by_window = given < in_left;
        std::size_t given_left = given;
        const std::size_t rc = finishing
                                   ? iconv(cd.get(), nullptr, nullptr, &out_ptr, &out_left)
                                   : iconv(cd.get(), &in_ptr, &given_left, &out_ptr, &out_left);
        const int error = errno;  // before the sink, which may convert as well
        in_left -= given - given_left;
        const std::string_view piece(buffer, static_cast<std::size_t>(out_ptr - buffer));
        if (!piece.empty() && !sink(piece)) return true;
        if (rc != static_cast<std::size_t>(-1)) {
            if (cut_by_window) window = grown(window);
            finished = finishing;
            continue;
        }
        if (error == E2BIG && !piece.empty()) continue;  // the buffer is full; more follows
        if (error == EINVAL && cut_by_window) {
            // Cut off by the window, not by the end of the input: more follows.
            window = grown(window);
            continue;
        }
        if (error == EILSEQ) window = kShortWindow;
        // EILSEQ: an invalid sequence or a character the target lacks; EINVAL: a sequence
        // cut off at the end. Either way the sequence is widened, or replaced once. The
        // converter keeps its state (a shift into a two-byte mode, the byte order a mark
        // gave), so that what follows is read as it was written.
        if (!finishing && error == EILSEQ && in_ptr == replaced_at) {
            const std::size_t length = broken_length();
            if (length == std::string::npos) return true;
            skip(length);
            replaced_at = nullptr;
            continue;
        }
        const std::optional<Widened> widened =
            widening && !finishing ? widening({in_ptr, in_left}) : std::nullopt;
        if (widened) {
            if (!sink(widened->converted)) return true;
            skip(widened->length);
            continue;
        }
        if (!sink(replacement)) return true;
        replaced_at = in_ptr;
        if (!finishing && error == EINVAL) {
            // The rest is one sequence cut off; in UTF-8 and GB18030, where the rest does not
            // start a well-formed sequence, only its broken start is, and the bytes after it
            // are read again.
            const auto* p = reinterpret_cast<const unsigned char*>(in_ptr);
            skip(utf8_source      ? utf8_sequence_length(p, in_left)
                 : gb18030_source ? gb18030_sequence_length(p, in_left)
                                  : in_left);
            replaced_at = nullptr;
        }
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
    const std::size_t length = utf8_sequence_length(p, rest.size());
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
        if (p[0] < 0xF0 || utf8_sequence_length(p, utf8.size() - at) != 4) continue;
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
