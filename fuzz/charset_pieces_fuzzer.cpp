// A page body handed over in pieces gives exactly the page that the whole body gives, in
// every converter of the label table, wherever the pieces and the conversion's steps end:
// over any bytes (broken and cut-off sequences of every kind) and over the text they hold
// written validly in the charset.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/charset_labels.h"
#include "platform/charset_stream.h"
#include "runtime/charset.h"

namespace {

std::vector<std::string> labels;  // one for each converter of the table

// Hands out `body` in pieces of `size` bytes, as a session does.
BodyPieceSource pieces_of(const std::string& body, std::size_t size, std::size_t& at) {
    return [&body, size, &at](std::string& piece) {
        if (at >= body.size()) return false;
        piece.append(body, at, size);
        at += size;
        return true;
    };
}

void require_pieces_give_the_whole_page(const std::string& body, const Text& label,
                                        std::size_t piece_size, std::size_t step_bytes) {
    Text whole;
    FUZZ_REQUIRE(redecode_body_text(std::string_view(body), label, whole));
    // A step size of 0 stands for the page fetch's own steps of a megabyte.
    const struct {
        std::size_t piece_size;
        std::size_t step_bytes;
    } cuts[] = {{piece_size, step_bytes}, {1, step_bytes}, {piece_size, 1}, {piece_size, 0}};
    for (const auto& cut : cuts) {
        std::size_t at = 0;
        Text page;
        const bool converted = cut.step_bytes == 0
                                   ? redecode_body_pieces(pieces_of(body, cut.piece_size, at),
                                                          body.size(), label, page)
                                   : redecode_body_pieces(pieces_of(body, cut.piece_size, at),
                                                          body.size(), label, page, cut.step_bytes);
        FUZZ_REQUIRE(converted);
        FUZZ_REQUIRE(page == whole);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::vector<std::string_view> converters;
    for (const auto& [label, converter] : all_charset_labels()) {
        if (std::find(converters.begin(), converters.end(), converter) != converters.end())
            continue;
        converters.push_back(converter);
        labels.emplace_back(label);
    }
    return 0;
}

// The input: a label from the front (one the table does not list names a converter by the
// next byte from the back instead), the piece size, the step size and whether to write the
// body's text validly from the back, the body in between.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::string label = consume_text(data, 24).bytes();
    const auto named = converter_for_charset_label(label);
    if (!named) label = labels[data.ConsumeIntegralInRange<std::size_t>(0, labels.size() - 1)];
    const std::string_view converter = named ? *named : *converter_for_charset_label(label);
    const std::size_t piece_size = data.ConsumeIntegralInRange<std::size_t>(1, 65536);
    const std::size_t step_bytes = data.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const bool write_validly = data.ConsumeBool();
    std::string body = data.ConsumeRemainingBytesAsString();

    require_pieces_give_the_whole_page(body, Text::from_bytes(label), piece_size, step_bytes);
    if (write_validly && converter != kReplacementConverter) {
        // The body read as UTF-16 units, each character the charset lacks written as "?".
        body = convert_charset(body, "UTF-16LE", std::string(converter).c_str(), "?");
        require_pieces_give_the_whole_page(body, Text::from_bytes(label), piece_size, step_bytes);
    }
    return 0;
}
