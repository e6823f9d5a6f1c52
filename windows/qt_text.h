// The program's GBK texts and byte sets as Qt's strings and byte arrays, at the edge where
// the run time hands them to Qt.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "runtime/byte_set.h"
#include "runtime/text.h"

// What GBK cannot read is read as GB18030, so that a file or folder name shows whole.
inline QString to_qstring(const Text& text) {
    return QString::fromStdString(from_wide_gbk(text));
}
// A text as the program's GBK edit boxes take it: characters GBK lacks become "?".
inline Text text_from(const QString& string) {
    return gbk(string.toStdString());
}
// A file or folder name that keeps every character (to_wide_gbk).
inline Text path_from(const QString& string) {
    return to_wide_gbk(string.toStdString());
}

// A control property that holds a file name hands out the program's text itself: read back
// as a QString it would become plain GBK (text_from), and a name with ö or 김 would lose them.
inline QVariant path_property(const Text& path) {
    return QVariant::fromValue(path);
}
inline bool holds_path(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<Text>();
}

inline QByteArray to_qbytes(const ByteSet& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
inline ByteSet byte_set_from(const QByteArray& bytes) {
    return ByteSet(bytes.begin(), bytes.end());
}

inline QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
