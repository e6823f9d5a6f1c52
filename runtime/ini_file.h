// Values of INI files with the Windows rules: "[section]" lines, "key=value" lines, section
// and key names matched without regard to letter case, blanks around names and values
// ignored, the file's bytes taken as GBK unchanged.
#pragma once

#include "runtime/text.h"

// The value of `key` in `section`, or `default_value` when the file, the section or the key
// is missing. A value longer than 10,239 bytes is cut to that length.
Text read_ini_value(const Text& file, const Text& section, const Text& key,
                    const Text& default_value = {});

// Sets `key` in `section`, creating the file, the section or the key as needed and keeping
// every other line. The file is replaced in one step, never left half written. False when
// the file cannot be written, or when a name or value would not read back (line breaks, an
// empty name, "=" in a key, "]" in a section).
bool write_ini_value(const Text& file, const Text& section, const Text& key, const Text& value);
