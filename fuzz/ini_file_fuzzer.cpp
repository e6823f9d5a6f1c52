// The INI reader and writer over any file content and names, in a folder of their own: a
// write that is accepted reads back and leaves the other entries as they read before, and
// a write that is refused leaves the file as it was.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/files.h"
#include "runtime/ini_file.h"
#include "runtime/text_ops.h"

namespace {

namespace fs = std::filesystem;

// The file the runs share, in a folder made for this process and removed at its end.
const Text& ini_path() {
    static const Text path = [] {
        static fs::path folder;
        std::string pattern = (fs::temp_directory_path() / "memegrid-fuzz-ini-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { fs::remove_all(folder); });
        return Text::from_bytes((folder / "settings.ini").string());
    }();
    return path;
}

// A name as reads match it: blanks and tabs around it left out, ASCII letters in any case.
Text name_key(const Text& name) {
    std::string s = name.bytes();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t from = 0;
    while (from < s.size() && blank(s[from]))
        ++from;
    return to_lower(Text::from_bytes(s.substr(from)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Text section = consume_text(data, 24);
    const Text key = consume_text(data, 24);
    const Text value = consume_text(data, 128);
    const Text other_section = consume_text(data, 24);
    const Text other_key = consume_text(data, 24);
    const std::string content = data.ConsumeRemainingBytesAsString();

    const Text& file = ini_path();
    if (!write_bytes_to_file(file, byte_set_from(content))) std::abort();
    const Text missing = Text::from_bytes("\x01missing");
    const Text other_before = read_ini_value(file, other_section, other_key, missing);
    FUZZ_REQUIRE(other_before.size() <= 10239);
    read_ini_value(file, section, key);

    if (!write_ini_value(file, section, key, value)) {
        FUZZ_REQUIRE(read_whole_file(file) == byte_set_from(content));
        return 0;
    }
    FUZZ_REQUIRE(read_ini_value(file, section, key, missing) == value);
    const bool same_entry =
        name_key(section) == name_key(other_section) && name_key(key) == name_key(other_key);
    if (!same_entry)
        FUZZ_REQUIRE(read_ini_value(file, other_section, other_key, missing) == other_before);
    return 0;
}
