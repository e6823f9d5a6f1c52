// Reading a web page as text: one HTTP or HTTPS request with the program's default header
// lines, the whole response read, the status, redirect target and cookies reported, and the
// body returned as GBK text, re-decoded when the page declares another charset in a meta
// tag. Failures are reported through `status_text` as numbered error texts, not thrown.
#pragma once

#include "runtime/text.h"
#include "web/fetch_options.h"

// Blocks until the request is over, processing pending window events once for every line
// of the response header, once after the charset step and on the way out. The result is
// empty after a failure before the response header was read.
Text http_fetch_page(const Text& url, fetch_options& options);
Text http_fetch_page(const Text& url);
