// Whole-file services. Paths are GBK texts like every other text; they are converted to
// UTF-8 only when they reach the file system. Failures are results (false, empty), never
// exceptions.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"

// Creates the file or truncates and overwrites it; false when it cannot be written whole.
bool write_bytes_to_file(const Text& path, const ByteSet& bytes);
// Reads the whole file into `bytes`; false (and `bytes` empty) when it cannot be read.
bool read_file_bytes(const Text& path, ByteSet& bytes);
// Replaces the file's content, false when it could not. A symbolic link is followed: its
// target gets the content (a dangling link's target is created) and the link stays. Where
// the folder takes a new file, the content is written to a temporary file beside the
// target and renamed over it, so that readers and a crash see the old or the new content,
// never a part; an existing file keeps its permissions. Where the folder takes no new file
// (no write permission) but the file is writable, the file is rewritten in place, and gets
// its old content back when that fails part way.
bool replace_file_contents(const Text& path, const ByteSet& bytes);
// Removes the temporary files that replacements of this path left behind when they were
// killed half way; one that a running replacement is still writing stays.
void remove_leftover_replacements(const Text& path);
// The file's bytes; empty for an empty path, a missing or unreadable file, or a folder.
ByteSet read_whole_file(const Text& path);
// True when anything (file or folder) of that name exists.
bool file_exists(const Text& path);
// Removes a file (not a folder); false when there was none or it could not be removed.
bool delete_file(const Text& path);
// Creates one folder level; false when the parent is missing or the name already exists.
bool create_directory(const Text& path);
// folder + "/" + name; the separator is always inserted.
Text join_path(const Text& folder, const Text& name);
