// Gathering Set-Cookie lines and merging cookie texts over any bytes: a gathered value is a
// trimmed piece of its line, and a merge keeps every new item and the first old item of each
// name the new ones lack, and leaves out deleted items and repeats.
#include <set>

#include "fuzz/fuzz_check.h"
#include "runtime/text_ops.h"
#include "web/cookie_texts.h"

namespace {

bool ends_deleted(const Text& item) {
    static const std::string mark = "=deleted";
    const std::string& s = item.bytes();
    return s.size() >= mark.size() && s.compare(s.size() - mark.size(), mark.size(), mark) == 0;
}

void check_gathering(const Text& header_text) {
    const TextList lines = split_text(header_text, Text::from_bytes("\r\n"));
    Text gathered;
    for (const Text& line : lines) {
        const std::size_t before = gathered.size();
        gather_cookie_line(line, gathered);
        if (gathered.size() == before) continue;
        FUZZ_REQUIRE(gathered.size() >= before + 2);
        const Text value =
            Text::from_bytes(gathered.bytes().substr(before, gathered.size() - before - 2));
        FUZZ_REQUIRE(trim_text(value) == value);
        // The value is cut from the line when a ";" stands there as a character of its own.
        if (find_text(line, Text::from_bytes(";")) >= 1) FUZZ_REQUIRE(contains(line, value));
    }
    FUZZ_REQUIRE(finish_gathered_cookies(gathered) == gather_cookies(lines));
}

void check_merge(const Text& old_text, const Text& new_text) {
    const Text semicolon = Text::from_bytes(";");
    Text cookies = old_text;
    Text new_cookies = new_text;
    const Text result = merge_cookie_texts(cookies, new_cookies);
    FUZZ_REQUIRE(result == cookies);
    FUZZ_REQUIRE(new_cookies == remove_spaces(new_text));

    const TextList new_items = split_text(new_cookies, semicolon);
    std::set<Text> new_names;
    for (const Text& item : new_items) {
        new_names.insert(cookie_name_of(item));
        if (!ends_deleted(item)) FUZZ_REQUIRE(contains(result, item));
    }
    std::set<Text> old_names;
    for (const Text& item : split_text(remove_spaces(old_text), semicolon)) {
        const Text name = cookie_name_of(item);
        FUZZ_REQUIRE(contains(item, name));
        const bool first_of_its_name = old_names.insert(name).second;
        if (first_of_its_name && !new_names.count(name) && !ends_deleted(item))
            FUZZ_REQUIRE(contains(result, item));
    }
    std::set<Text> seen;
    for (const Text& item : split_text(result, Text::from_bytes("; "))) {
        FUZZ_REQUIRE(!ends_deleted(item));
        FUZZ_REQUIRE(seen.insert(item).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Text old_text = consume_text(data, 256);
    const Text separator = consume_text(data, 4);
    const Text header_text = consume_rest_as_text(data);
    check_gathering(header_text);
    check_merge(old_text, header_text);
    check_merge(old_text, gather_cookies(split_text(header_text, Text::from_bytes("\r\n"))));
    dedupe_separated_text(header_text, separator);
    return 0;
}
