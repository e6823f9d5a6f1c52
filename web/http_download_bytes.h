// Downloading a picture: one HTTP or HTTPS request with the program's agent and default
// header lines, and the response body returned as bytes, whatever the status. Any failure
// gives the empty byte set, or the bytes read before it; nothing else is reported.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"
#include "web/download_options.h"

// Blocks until the body has been read; processes no window events.
ByteSet http_download_bytes(const Text& address, download_options& options);
ByteSet http_download_bytes(const Text& address);
