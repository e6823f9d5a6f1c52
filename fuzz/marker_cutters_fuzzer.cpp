// text_between and collect_all_between over any text and markers: whatever they cut is a
// piece of the text, found between the markers.
#include "fuzz/fuzz_check.h"
#include "runtime/text_ops.h"
#include "web/marker_cutters.h"

namespace {

// Runs text_between and, when it cuts anything, checks that the left marker, the cut and the right
// marker stand in the text as one run. Before that check, each occurrence of escape in either
// marker is replaced by a double quote.
void check_text_between(const Text& text, const Text& left_marker, const Text& right_marker,
                        int start, bool ignore_case) {
    const Text cut = text_between(text, left_marker, right_marker, start, ignore_case);
    // An empty result is not checked, since it cannot tell a marker that was not found from an
    // empty piece between two markers.
    if (cut.empty()) return;
    // The cut stands in the text right after the left marker and right before the right one.
    static const Text escape = gbk("#引号");
    const Text quote = Text::from_bytes("\"");
    const Text whole =
        replace_text(left_marker, escape, quote) + cut + replace_text(right_marker, escape, quote);
    // With ignore_case, both the text and the rebuilt run are folded byte by byte, so a left
    // marker "<A>" is found in a text holding "<a>".
    if (ignore_case) {
        FUZZ_REQUIRE(fold_every_byte(text).find(fold_every_byte(whole)) != std::string::npos);
    } else {
        FUZZ_REQUIRE(contains(text, whole));
    }
}

void check_collect_all_between(const Text& text, const Text& left_marker, const Text& right_marker,
                               bool case_sensitive, int max_length, const Text& prefix,
                               const Text& suffix, bool keep_left, bool keep_right, int start) {
    // The list starts with one entry. If that entry is still there afterwards while count tells
    // only the items found, the count check below fails.
    TextList items{Text::from_bytes("stale")};
    const int count = collect_all_between(text, left_marker, right_marker, items, case_sensitive,
                                          max_length, prefix, suffix, keep_left, keep_right, start);
    FUZZ_REQUIRE(count == items.count());
    // These are byte lengths of what wraps each piece. For example, keep_left with left marker
    // "<b>" and prefix "[" gives before = 3 + 1 = 4.
    const std::size_t before = (keep_left ? left_marker.size() : 0) + prefix.size();
    const std::size_t after = (keep_right ? right_marker.size() : 0) + suffix.size();
    for (const Text& item : items) {
        FUZZ_REQUIRE(!item.empty());
        // A max_length of 0 sets no limit. Any other value bounds the whole item, wrappings
        // included, so a negative max_length allows no item at all.
        if (max_length != 0) FUZZ_REQUIRE(static_cast<int>(item.size()) < max_length);
        // The item is the kept markers, the prefix and the suffix around a trimmed piece of
        // the text.
        FUZZ_REQUIRE(item.size() >= before + after);
        const std::string& bytes = item.bytes();
        // The piece is what remains once the wrappings are cut off. For example, item "<b>[hi]"
        // with before 4 and after 1 gives substr(4, 2) = "hi".
        const Text piece = Text::from_bytes(bytes.substr(before, bytes.size() - before - after));
        FUZZ_REQUIRE(bytes.substr(0, before) ==
                     (keep_left ? left_marker : Text()).bytes() + prefix.bytes());
        FUZZ_REQUIRE(bytes.substr(bytes.size() - after) ==
                     suffix.bytes() + (keep_right ? right_marker : Text()).bytes());
        FUZZ_REQUIRE(contains(text, piece));
        // Each piece must already be trimmed, so no surrounding whitespace of the text is kept.
        FUZZ_REQUIRE(trim_text(piece) == piece);
    }
}

}  // namespace

// Fuzzer entry point. It reads markers of up to 16 bytes, an optional prefix and suffix of up to
// 8, three flags, a limit and a start, and takes the rest as the text. flag_a serves as
// ignore_case for one cutter and case_sensitive for the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Text left_marker = consume_text(data, 16);
    const Text right_marker = consume_text(data, 16);
    const Text prefix = data.ConsumeBool() ? consume_text(data, 8) : Text();
    const Text suffix = data.ConsumeBool() ? consume_text(data, 8) : Text();
    const bool flag_a = data.ConsumeBool();
    const bool flag_b = data.ConsumeBool();
    const bool flag_c = data.ConsumeBool();
    // Half the runs use 0, meaning no limit. The others try limits from -4 to 300, so negative and
    // tiny limits get exercised.
    const int max_length = data.ConsumeBool() ? data.ConsumeIntegralInRange(-4, 300) : 0;
    // The start is either 0 or any int, including negative values and values far past the end of
    // the text.
    const int start = data.ConsumeBool() ? data.ConsumeIntegral<int>() : 0;
    const Text text = consume_rest_as_text(data);

    check_text_between(text, left_marker, right_marker, start, flag_a);
    check_collect_all_between(text, left_marker, right_marker, flag_a, max_length, prefix, suffix,
                              flag_b, flag_c, start);
    return 0;
}
