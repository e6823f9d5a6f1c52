// Checks and forms of the pieces that go into an HTTP request line and header section,
// shared by both HTTP session layers. Nothing that could end a line or the header section
// early (a CR, an LF, a zero byte) reaches the wire from a host, a path or a header line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A host as it stands in an address: a name (letters, digits, "-", "_", "." and bytes of
// 0x80 and above for international names), or an IPv6 address in brackets.
bool is_valid_host_name(std::string_view host);

// True when the text holds a byte below 0x20 or the byte 0x7F.
bool has_control_character(std::string_view text);

// A token as HTTP defines it (method names, header names).
bool is_http_token(std::string_view text);

// The request target for a path (with its query) as the caller gave it: the fragment, a
// client-side part, is left out; blanks and bytes of 0x80 and above are percent-encoded.
// nullopt when the path does not begin with "/" or holds a control byte.
std::optional<std::string> request_target_from_path(std::string_view path);

// The lines of a header block separated by CR LF, each "Name: value", in their order.
// Empty lines are skipped, and so are lines whose value is empty (such a line asks for no
// header). nullopt when a line is not a header line: no colon, a name that is not a token,
// or a control byte (a lone CR or LF included) in the value.
std::optional<std::vector<std::string>> parse_header_block(std::string_view block);

// The name of a header line: the part before its colon.
std::string_view header_line_name(std::string_view line);

// A port number from 1 to 65535 written in decimal digits only.
std::optional<int> read_port_number(std::string_view digits);

// The text with ASCII letters in lower case.
std::string ascii_lower(std::string_view text);

// ASCII letters compared in either case.
bool equal_ignoring_case(std::string_view a, std::string_view b);
