/*
 * Checks and rewrites for the pieces of an HTTP request, each done in one pass over the text's
 * bytes. Every check stops at the first byte outside its allowed set, and the parsers return
 * nullopt rather than a partial result. is_http_token serves header names here and schemes in the
 * proxy list reader, which also uses read_port_number, ascii_lower and is_valid_host_name.
 */
#include "platform/http_request_parts.h"

#include <cstdio>

namespace {

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// Only A to Z change, so bytes of 0x80 and above, such as GBK or UTF-8 bytes, pass through
// untouched.
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ipv6_literal(std::string_view host) {
    // Four bytes is the shortest shape, "[::]"; only the bytes between the brackets are checked,
    // for hex digits, colons and dots.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                  c == ':' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool has_control_character(std::string_view text) {
    for (unsigned char c : text)
        if (is_control(c)) return true;
    return false;
}

bool is_valid_host_name(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    if (host.front() == '[') return is_ipv6_literal(host);
    for (unsigned char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.' || c >= 0x80;
        if (!ok) return false;
    }
    return true;
}

bool is_http_token(std::string_view text) {
    static constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
    if (text.empty()) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  kPunctuation.find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> request_target_from_path(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::string target;
    // The fragment is cut before the control check, so a control byte after "#" does not reject
    // the path: "/a?b#c" gives "/a?b".
    path = path.substr(0, path.find('#'));
    if (has_control_character(path)) return std::nullopt;
    for (unsigned char c : path) {
        // For example "/a b" becomes "/a%20b" and the byte 0xE4 becomes "%E4"; a "%" already in
        // the path is kept as it is.
        if (c == ' ' || c >= 0x80) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            target += escaped;
        } else {
            target += static_cast<char>(c);
        }
    }
    return target;
}

std::optional<std::vector<std::string>> parse_header_block(std::string_view block) {
    std::vector<std::string> lines;
    while (!block.empty()) {
        std::size_t end = block.find("\r\n");
        std::string_view line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
        if (line.empty()) continue;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !is_http_token(line.substr(0, colon)))
            return std::nullopt;
        std::string_view value = line.substr(colon + 1);
        for (unsigned char c : value)
            if (is_control(c) && c != '\t') return std::nullopt;
        if (value.find_first_not_of(" \t") == std::string_view::npos) continue;
        lines.emplace_back(line);
    }
    return lines;
}

std::string_view header_line_name(std::string_view line) {
    return line.substr(0, line.find(':'));
}

std::optional<int> read_port_number(std::string_view digits) {
    // At most five digits, so the sum below stays under 100000 and cannot overflow an int; leading
    // zeros count, so "08080" reads as 8080.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower_ascii(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}
