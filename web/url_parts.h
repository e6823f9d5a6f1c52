// Cutting an address into host, port and path by markers, the way the picture download
// reads it. No parsing beyond that: an address with user information or a query right after
// the host gives a host that cannot be reached, and the download then fails.
#pragma once

#include <optional>

#include "runtime/text.h"

// The host in lower case. `domain_only` keeps its last two labels; `keep_port` keeps a colon
// and port behind it. Given `levels`, the host is cut from the address without its scheme
// by counting that many dots from the end first.
Text url_host_part(const Text& address, bool domain_only = false, bool keep_port = false,
                   std::optional<int> levels = std::nullopt);

// The port the address names, else 443 for an https address and 80 for any other.
int url_port(const Text& address);

// The path with query and fragment as written, from the first "/" after the host; "/" when
// there is none.
Text url_path_part(const Text& address);

// The text after the first colon, trimmed of blanks; empty without a colon.
Text header_value_after_colon(const Text& text);
