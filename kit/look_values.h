// Reading a stored look with the kit's defaults for missing keys.
#pragma once

#include <QLatin1StringView>
#include <QVariant>

#include "kit/kit.h"
#include "kit/stored_look.h"

namespace kit {

inline int look_int(const StoredLook& look, QLatin1StringView key, int fallback) {
    const QVariant value = look.value(key);
    return value.isValid() ? value.toInt() : fallback;
}

inline bool look_bool(const StoredLook& look, QLatin1StringView key, bool fallback) {
    const QVariant value = look.value(key);
    return value.isValid() ? value.toBool() : fallback;
}

inline QString look_string(const StoredLook& look, QLatin1StringView key,
                           const QString& fallback = {}) {
    const QVariant value = look.value(key);
    return value.isValid() ? value.toString() : fallback;
}

// The text layout of a label's look as drawText flags: align_h "centre" or left, align_v
// "top" or vertically centred, and Qt::TextWordWrap when wrap is set (wrap_by_default when
// the look does not say). The run time's labels and the kit's read their looks alike.
inline int text_layout_flags(const StoredLook& look, bool wrap_by_default) {
    const int horizontal = look_string(look, look::align_h) == QLatin1String("centre")
                               ? Qt::AlignHCenter
                               : Qt::AlignLeft;
    const int vertical =
        look_string(look, look::align_v) == QLatin1String("top") ? Qt::AlignTop : Qt::AlignVCenter;
    const int wrapping = look_bool(look, look::wrap, wrap_by_default) ? Qt::TextWordWrap : 0;
    return horizontal | vertical | wrapping;
}

}  // namespace kit
