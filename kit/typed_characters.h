// The characters a key press or an input-method result types, as the edit box reports them.
#pragma once

#include <vector>

class QKeyEvent;
class QString;

namespace kit {

// The code points a key press types: its text, with Enter as 13 and Backspace as 8. Keys
// that type nothing (Delete, arrows, function keys, modifiers) give none.
std::vector<int> typed_characters(const QKeyEvent& event);

// The code points of a text, as an input method commits it, one for each character.
std::vector<int> typed_characters(const QString& committed);

}  // namespace kit
