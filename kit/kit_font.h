// The kit's font value: a face name, a pixel size, a weight and whether the letters carry a
// soft white glow. The program copies it between controls as opaque bytes.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <optional>

#include "kit/kit.h"

namespace kit {

struct KitFont {
    QString face = QStringLiteral("宋体");
    int pixel_size = 12;
    int weight = 400;  // 400 regular, 700 bold
    bool glow = true;

    // The font a stored look names, the kit's default font for every key it leaves out.
    static KitFont from_look(const StoredLook& look);
    // The value read back from bytes written by to_bytes; nothing for any other bytes.
    static std::optional<KitFont> from_bytes(const QByteArray& bytes);

    QByteArray to_bytes() const;
    QFont to_qfont() const;

    bool operator==(const KitFont&) const = default;
};

}  // namespace kit
