// 编辑框EX: a text field on the kit's skin (or the "bjk" search field). It reports every
// character typed into it, Enter and Backspace and input-method results included, before
// the character is inserted; it never reports getting the focus.
#pragma once

#include <QImage>
#include <QMargins>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "kit/kit.h"
#include "kit/kit_font.h"

class QInputMethodEvent;
class QLineEdit;
class QPlainTextEdit;

namespace kit {

class EditBox : public QWidget, public Control {
  public:
    EditBox(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString content() const;
    void set_content(const QString& content);
    void apply_font_and_colour();
    void report_characters(const std::vector<int>& codes);
    void insert_one_by_one(QInputMethodEvent& event);

    QString skin_;
    QByteArray skin_bytes_;            // the stored skin's picture; empty: the kit's own face
    std::optional<QImage> skin_face_;  // decoded, taken at the first paint
    KitFont font_;
    std::uint32_t text_colour_;
    QMargins insets_;
    // One of the two does the editing: a one-line field, or several lines.
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QWidget* editor_ = nullptr;
};

}  // namespace kit
