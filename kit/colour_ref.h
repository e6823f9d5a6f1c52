// Colours as the program stores them: 0x00BBGGRR, with any high byte meaning no colour.
#pragma once

#include <QColor>
#include <QVariant>
#include <cstdint>

namespace kit {

// The 32 bits of a colour value, whatever integer type the QVariant carries.
inline std::uint32_t colour_ref_from(const QVariant& value) {
    return static_cast<std::uint32_t>(value.toLongLong());
}

// The colour read back, as the program's 32-bit signed integers hold it.
inline QVariant colour_ref_value(std::uint32_t colour_ref) {
    return static_cast<int>(static_cast<std::int32_t>(colour_ref));
}

inline QColor to_qcolor(std::uint32_t colour_ref) {
    if (colour_ref & 0xff000000u) return Qt::transparent;
    return QColor(colour_ref & 0xff, (colour_ref >> 8) & 0xff, (colour_ref >> 16) & 0xff);
}

}  // namespace kit
