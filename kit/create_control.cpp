/*
 * Turns the kit's kind names into Kind values and builds controls. kind_from_name resolves a name,
 * and create_control constructs the matching widget from its stored look under the parent.
 * create_control then gives the widget its object name and sets its visibility from the look's
 * visible flag, which defaults to shown.
 */
#include <QWidget>

#include "kit/button.h"
#include "kit/edit_box.h"
#include "kit/kit.h"
#include "kit/label.h"
#include "kit/look_values.h"
#include "kit/panel.h"
#include "kit/picture_box.h"
#include "kit/progress_bar.h"
#include "kit/stored_look.h"
#include "kit/window_face.h"

namespace kit {

// Names must match exactly, as the table spells them. An unknown name gives nullopt.
std::optional<Kind> kind_from_name(const QString& kind_name) {
    static const std::pair<QString, Kind> kinds[] = {
        {QStringLiteral("窗口EX"), Kind::Window},
        {QStringLiteral("按钮EX"), Kind::Button},
        {QStringLiteral("标签EX"), Kind::Label},
        {QStringLiteral("图片框EX"), Kind::PictureBox},
        {QStringLiteral("编辑框EX"), Kind::EditBox},
        {QStringLiteral("进度条EX"), Kind::ProgressBar},
        {QStringLiteral("分组框EX"), Kind::Panel},
    };
    for (const auto& [name, kind] : kinds) {
        if (name == kind_name) return kind;
    }
    return std::nullopt;
}

// When parent is set, Qt deletes the new widget with it; otherwise the caller owns the widget.
QWidget* create_control(Kind kind, const QString& name, const StoredLook& look, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (kind) {
        case Kind::Window:
            widget = new WindowFace(look, parent);
            break;
        case Kind::Button:
            widget = new Button(look, parent);
            break;
        case Kind::Label:
            widget = new Label(look, parent);
            break;
        case Kind::PictureBox:
            widget = new PictureBox(look, parent);
            break;
        case Kind::EditBox:
            widget = new EditBox(look, parent);
            break;
        case Kind::ProgressBar:
            widget = new ProgressBar(look, parent);
            break;
        case Kind::Panel:
            widget = new Panel(look, parent);
            break;
    }
    widget->setObjectName(name);
    // Shown explicitly, so a control made on a window already on screen appears too; a
    // hidden one stays hidden when its window is shown.
    widget->setVisible(look_bool(look, look::visible, true));
    return widget;
}

}  // namespace kit
