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
// every other line. The file is replaced in one step, never left half written. False, and
// the file untouched, when it cannot be written, or when a name or the value holds a line
// break, a name is empty, or the entry would not read back as written ("=" in a key, "]"
// in a section, a section name ending in the first byte of a two-byte character, ...).
bool write_ini_value(const Text& file, const Text& section, const Text& key, const Text& value);

// Replaces the whole file, in one step, by one that holds `key` in `section` and nothing
// else; the same refusals as write_ini_value.
bool replace_ini_file(const Text& file, const Text& section, const Text& key, const Text& value);
