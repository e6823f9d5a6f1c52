// The optional inputs and outputs of a picture download; the names that mean the same as a
// field of fetch_options are those of the field.
#pragma once

#include <optional>

#include "runtime/byte_set.h"
#include "runtime/text.h"

struct download_options {
    int method = 0;     // 0 GET, 1 POST, 2 HEAD; any other value counts as 0
    Text request_data;  // the POST and HEAD body when `request_bytes` is empty
    // The caller's cookie text, sent in a Cookie line when not empty. Supplying it at all,
    // even empty, switches the session's own cookie handling off and merges the cookies the
    // response sets into it.
    std::optional<Text> cookies;
    Text new_cookies;       // out: the cookies the response sets; after a merge, the merged text
    Text request_headers;   // in and out: extra header lines; comes back as the block sent
    Text response_headers;  // out: the response header lines
    bool no_redirect = false;
    ByteSet
        request_bytes;  // in and out: the POST and HEAD body; set from `request_data` when empty
    Text proxy;         // proxy list ("host:port"); empty: direct connection
};
