// Reading a stored look with the kit's defaults for missing keys.
#pragma once

#include <QLatin1StringView>
#include <QVariant>

#include "kit/kit.h"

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

}  // namespace kit
