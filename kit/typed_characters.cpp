/*
 * Turns a key press or committed input-method text into code points for the edit box: Enter and
 * Return give 13, Backspace 8, Delete nothing, any other key its text.
 */
#include "kit/typed_characters.h"

#include <QKeyEvent>

namespace kit {
namespace {

constexpr int delete_code = 0x7f;

std::vector<int> code_points(const QString& text) {
    std::vector<int> codes;
    for (const char32_t code : text.toUcs4()) {
        // DEL is dropped from every text, committed text included.
        if (code != delete_code) codes.push_back(static_cast<int>(code));
    }
    return codes;
}

}  // namespace

std::vector<int> typed_characters(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {13};
        case Qt::Key_Backspace:
            return {8};
        case Qt::Key_Delete:
            return {};
        default:
            return code_points(event.text());
    }
}

std::vector<int> typed_characters(const QString& committed) {
    return code_points(committed);
}

}  // namespace kit
