// The system's text: a GBK byte string. Lengths and positions count bytes, positions are
// 1-based and a failed search gives -1. Literals are written in UTF-8 source and become
// GBK through gbk(); conversions to UTF-8 or UTF-16 happen only at the program's edges.
#pragma once

#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

class Text {
  public:
    Text() = default;
    // Takes raw GBK bytes as they are; use gbk() for UTF-8 literals.
    static Text from_bytes(std::string gbk_bytes) { return Text(std::move(gbk_bytes)); }
    static Text from_bytes(std::string_view gbk_bytes) { return Text(std::string(gbk_bytes)); }
    static Text from_bytes(const char* gbk_bytes) { return Text(std::string(gbk_bytes)); }

    const std::string& bytes() const { return bytes_; }
    std::string& mutable_bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    // The text as the zero-terminated string it is: up to the first zero byte.
    const char* c_str() const { return bytes_.c_str(); }

    Text& operator+=(const Text& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    friend Text operator+(Text a, const Text& b) {
        a += b;
        return a;
    }
    friend bool operator==(const Text&, const Text&) = default;
    friend std::strong_ordering operator<=>(const Text& a, const Text& b) {
        return a.bytes_ <=> b.bytes_;
    }

  private:
    explicit Text(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string bytes_;
};

// A UTF-8 literal as GBK bytes; characters GBK lacks become "?".
Text gbk(std::string_view utf8);
// GBK bytes as UTF-8, one character (or one "?" for bytes that are not GBK) for each GBK
// character, so that positions in the two can be walked side by side.
std::string to_utf8(const Text& text);

// A name from outside the program (a file or folder name, in UTF-8) as a text that keeps
// every character: GBK where GBK holds it, byte for byte as gbk() gives it, and GB18030's
// sequence for any other character, so that no name becomes "?".
Text to_wide_gbk(std::string_view utf8);
// The text as UTF-8 with every character to_wide_gbk kept: a GBK text reads exactly as
// to_utf8 reads it, and what GBK cannot read is read as GB18030. For file names and for
// what the user is shown.
std::string from_wide_gbk(const Text& text);

// Shows a text as UTF-8 in test failure messages.
inline void PrintTo(const Text& text, std::ostream* out) {
    *out << '"' << to_utf8(text) << '"';
}

// True for a byte that starts a two-byte GBK character (when a byte follows it).
inline bool is_gbk_lead_byte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The bytes of the GBK character at the start of `rest` as a conversion reads it: 2 for a
// lead byte followed by a trail byte (0x40 to 0xFE but 0x7F), whether the pair is assigned
// or not, else 1. Each such character becomes one character (or one replacement) in UTF-8
// or UTF-16.
inline std::size_t gbk_char_length(std::string_view rest) {
    if (rest.size() < 2 || !is_gbk_lead_byte(static_cast<unsigned char>(rest[0]))) return 1;
    const auto trail = static_cast<unsigned char>(rest[1]);
    return trail >= 0x40 && trail != 0x7F && trail != 0xFF ? 2 : 1;
}
