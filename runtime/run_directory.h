// The folder that holds the running executable, as a text without a trailing separator that
// keeps every character of its name (to_wide_gbk).
#pragma once

#include "runtime/text.h"

// Read from /proc/self/exe, not the current directory; empty when it cannot be read.
Text run_directory();
