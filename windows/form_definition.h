// A window definition as stored in forms/<window>.json: the window's own settings and its
// controls in creation order (later ones lie on top), each with its kind, name, panel,
// place, stored look and bound events.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <set>
#include <string>
#include <vector>

#include "runtime/window.h"

struct ControlDefinition {
    std::string name;
    QString kind;  // 标签, 图片框, 透明标签, 通用对话框, 气球提示框 or a kit kind
    std::string panel;  // the 分组框EX it lies on; empty: the window
    QRect place;        // relative to the panel or window; empty for non-visual kinds
    QVariantMap look;   // pictures as file bytes, colours as ints
    std::set<Event> events;
};

struct FormDefinition {
    std::string window;
    QString title;
    QSize size;
    QPoint place;
    bool centred = false;  // centred on the screen when created, instead of at place
    bool frameless = false;
    // A left press on the face outside the controls moves the window, as a caption would.
    bool drag_by_face = false;
    std::set<Event> events;  // the window's own
    std::vector<ControlDefinition> controls;

    const ControlDefinition* control(std::string_view name) const;
};

// The stored definition of the window, parsed once and kept. Throws std::runtime_error when
// there is none or it is malformed (unknown kind or event, a missing place, a panel that is
// no earlier 分组框EX, a name given twice, a picture that is not stored).
const FormDefinition& form_definition(std::string_view window);

// The name an event has in the definitions ("left_button_down").
std::string_view event_name(Event event);

// The stored picture file of that name; empty when there is none.
QByteArray stored_picture_file(const QString& file_name);
