// The folder that holds the running executable, as a GBK text without a trailing separator.
#pragma once

#include "runtime/text.h"

// Read from /proc/self/exe, not the current directory; empty when it cannot be read.
Text run_directory();
