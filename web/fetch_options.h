// The optional inputs and outputs of a page fetch. A caller sets the fields it needs and
// reads the outputs afterwards; outputs are written only by the steps that produce them, so
// a field keeps the caller's value when its step does not run.
#pragma once

#include <optional>

#include "runtime/byte_set.h"
#include "runtime/text.h"

struct fetch_options {
    int method = 0;     // 0 GET, 1 POST, 2 HEAD, 3 PUT; any other value sends GET
    Text request_data;  // the request body (up to its first zero byte); empty: none
    // The caller's cookie text, sent in a Cookie line when not empty. Supplying it at all,
    // even empty, keeps the session's own cookie handling on and merges the cookies the
    // response sets into it.
    std::optional<Text> cookies;
    Text new_cookies;       // out: the cookies the response sets, as a cookie text
    Text request_headers;   // extra header lines separated by "\r\n", ahead of the defaults
    Text response_headers;  // out: status line first, lines ended by "\r\n"
    bool no_redirect = false;
    Text server_user;  // Basic credentials for the server, used when both are set
    Text server_password;
    Text proxy;       // proxy list ("host:port"); empty: no proxy
    Text proxy_user;  // Basic credentials for the proxy, used when both are set
    Text proxy_password;
    int timeout_seconds = 0;  // each time-out; 0 or less means 30
    Text redirect_target;     // out: the value of the last "Location: " line
    Text status_text;         // out: "200 OK" and the like, or a numbered error text
    ByteSet body_bytes;       // out: the body exactly as received
};
