#include "runtime/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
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

bool convert_charset_in_pieces(std::string_view input, const char* from, const char* to,
                               std::string_view replacement, const CharsetSink& sink) {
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
        // cut off at the end. Either way the sequence is replaced once and conversion goes on
        // from the state the converter starts in.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        if (!finishing && in_ptr == replaced_at) {
            in_ptr += std::min(
                in_left,
                bad_char_length(from, reinterpret_cast<const unsigned char*>(in_ptr), in_left));
            in_left = static_cast<std::size_t>(input.data() + input.size() - in_ptr);
            continue;
        }
        if (!sink(replacement)) return true;
        replaced_at = in_ptr;
        finished = finishing;  // a converter that cannot end cleanly has nothing more to give
    }
    return true;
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
