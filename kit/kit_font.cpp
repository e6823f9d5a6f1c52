/*
 * Converts the kit font between a stored look, a tagged byte form and a QFont. to_bytes writes
 * five newline-separated fields: the tag, face, size, weight and glow. from_bytes accepts only
 * that layout.
 */
#include "kit/kit_font.h"

#include <QList>
#include <algorithm>

#include "kit/look_values.h"
#include "kit/stored_look.h"

namespace kit {
namespace {

// The bytes start with a tag, so that bytes from anywhere else are told apart and refused.
constexpr char font_tag[] = "memegrid-kit-font-1";

}  // namespace

KitFont KitFont::from_look(const StoredLook& look) {
    KitFont font;
    font.face = look_string(look, look::font_face, font.face);
    font.pixel_size = look_int(look, look::font_size, font.pixel_size);
    font.weight = look_int(look, look::font_weight, font.weight);
    font.glow = look_bool(look, look::font_glow, font.glow);
    return font;
}

// For example "memegrid-kit-font-1\n宋体\n12\n400\n1" reads back as 宋体 at 12 px, weight 400, with
// glow; any nonzero glow field counts as glow.
std::optional<KitFont> KitFont::from_bytes(const QByteArray& bytes) {
    const QList<QByteArray> fields = bytes.split('\n');
    if (fields.size() != 5 || fields[0] != font_tag) return std::nullopt;
    bool size_ok = false, weight_ok = false, glow_ok = false;
    KitFont font;
    font.face = QString::fromUtf8(fields[1]);
    font.pixel_size = fields[2].toInt(&size_ok);
    font.weight = fields[3].toInt(&weight_ok);
    font.glow = fields[4].toInt(&glow_ok) != 0;
    // A field that is not an integer, or a size of zero or less, refuses the bytes as a whole
    // rather than keeping a partial font.
    if (!size_ok || !weight_ok || !glow_ok || font.pixel_size <= 0) return std::nullopt;
    return font;
}

QByteArray KitFont::to_bytes() const {
    return QByteArray(font_tag) + '\n' + face.toUtf8() + '\n' + QByteArray::number(pixel_size) +
           '\n' + QByteArray::number(weight) + '\n' + QByteArray::number(glow ? 1 : 0);
}

QFont KitFont::to_qfont() const {
    QFont font(face);
    font.setPixelSize(pixel_size > 0 ? pixel_size : 12);
    // Weights are held to 1 to 1000, so 0 becomes 1 and 1200 becomes 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    return font;
}

}  // namespace kit
