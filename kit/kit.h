// The skinned control kit: seven kinds of custom-painted controls that the window layer
// creates from the stored window definitions. The program reaches a control only through
// numbered properties and the events it raises.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class QWidget;

namespace kit {

// 窗口EX, 按钮EX, 标签EX, 图片框EX, 编辑框EX, 进度条EX, 分组框EX.
enum class Kind { Window, Button, Label, PictureBox, EditBox, ProgressBar, Panel };

// The kind named as in a window definition ("窗口EX" ... "分组框EX"); nothing for other names.
std::optional<Kind> kind_from_name(const QString& kind_name);

// What a control reports. x and y are pixels within the control; char_code is the Unicode
// code point of a typed character (13 for Enter, 8 for Backspace). An edit box getting the
// focus is never reported.
struct ControlEvent {
    enum class Type { Click, LeftButtonDown, RightButtonDown, MouseMove, CharTyped } type;
    int x = 0, y = 0;
    int char_code = 0;
};

// The look a control starts with; every key the kinds understand is listed in
// kit/stored_look.h. Unknown keys are ignored.
using StoredLook = QVariantMap;

// Property numbers. Value types: geometry, flags, positions and colours are int (colours
// 0x00BBGGRR); texts QString; fonts QByteArray (opaque: copy them whole between controls);
// pictures QByteArray (PNG, JPEG, GIF or BMP file bytes; empty clears).
namespace property {
inline constexpr int left = 0;  // 0-3 relative to the panel or window the control lies on
inline constexpr int top = 1;
inline constexpr int width = 2;
inline constexpr int height = 3;
inline constexpr int button_disabled = 15;  // 1 greyed and deaf, 0 enabled
inline constexpr int label_text = 8;
inline constexpr int label_font = 12;
inline constexpr int label_text_colour = 13;
inline constexpr int picture = 12;  // picture box: the bytes last written
inline constexpr int edit_content = 8;
inline constexpr int edit_font = 19;
inline constexpr int edit_text_colour = 20;
inline constexpr int progress_position = 8;  // held within 0 to 100
inline constexpr int panel_visible = 16;     // 1 shown, 0 hidden with all its controls
}  // namespace property

// Every kit widget is a QWidget that is also a Control.
class Control {
  public:
    virtual ~Control();
    // An invalid QVariant for a number the kind does not have.
    virtual QVariant property(int number) const;
    // Numbers the kind does not have are ignored.
    virtual void set_property(int number, const QVariant& value);

    // Called synchronously for each event the control raises.
    std::function<void(const ControlEvent&)> on_event;

  protected:
    explicit Control(QWidget& widget) : widget_(widget) {}
    void raise_event(const ControlEvent& event) const;

  private:
    QWidget& widget_;
};

// Creates a control as a child of parent, with its name as the widget's object name. A
// Window control governs the window it is created on: it paints the window's background
// picture over the whole face, below every other control, and lets the window's own mouse
// events through.
QWidget* create_control(Kind kind, const QString& name, const StoredLook& look, QWidget* parent);

// The kit side of a widget made by create_control; nullptr for any other widget.
Control* as_control(QWidget* widget);

// Maps the font faces the window definitions name (微软雅黑, 宋体, 幼圆, 隶书) to installed
// fonts. Call once after the QApplication exists.
void install_font_substitutions();

}  // namespace kit
