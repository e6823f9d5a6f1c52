#include "kit/edit_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "kit/colour_ref.h"
#include "kit/look_values.h"
#include "kit/still_pictures.h"
#include "kit/stored_look.h"
#include "kit/typed_characters.h"

namespace kit {
namespace {

bool is_search_field(const QString& skin) {
    return skin == QLatin1String("bjk");
}

QMargins insets_from(const StoredLook& look, const QString& skin) {
    // The search field keeps its text clear of the magnifier at its right end.
    const int right = is_search_field(skin) ? 40 : 4;
    return QMargins(look_int(look, look::inset_left, 4), look_int(look, look::inset_top, 4),
                    look_int(look, look::inset_right, right),
                    look_int(look, look::inset_bottom, 4));
}

}  // namespace

EditBox::EditBox(const StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      skin_(look_string(look, look::skin)),
      skin_bytes_(look.value(look::background).toByteArray()),
      font_(KitFont::from_look(look)),
      text_colour_(colour_ref_from(look.value(look::text_colour, 0))),
      insets_(insets_from(look, skin_)) {
    if (look_bool(look, look::multiline, false)) {
        lines_ = new QPlainTextEdit(this);
        lines_->setFrameShape(QFrame::NoFrame);
        lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor_ = lines_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        editor_ = line_;
    }
    // The skin is painted by the box; the editor only draws the text over it.
    editor_->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    setFocusProxy(editor_);
    apply_font_and_colour();
    set_content(look_string(look, look::text));
    prepare_still_picture(skin_bytes_);
}

QString EditBox::content() const {
    return line_ ? line_->text() : lines_->toPlainText();
}

void EditBox::set_content(const QString& content) {
    if (line_) {
        line_->setText(content);
    } else {
        lines_->setPlainText(content);
    }
}

void EditBox::apply_font_and_colour() {
    editor_->setFont(font_.to_qfont());
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, to_qcolor(text_colour_));
    editor_->setPalette(palette);
}

QVariant EditBox::property(int number) const {
    switch (number) {
        case property::edit_content:
            return content();
        case property::edit_font:
            return font_.to_bytes();
        case property::edit_text_colour:
            return colour_ref_value(text_colour_);
        default:
            return Control::property(number);
    }
}

void EditBox::set_property(int number, const QVariant& value) {
    switch (number) {
        case property::edit_content:
            set_content(value.toString());
            break;
        case property::edit_font:
            // Bytes that are no kit font leave the font as it is.
            if (const auto font = KitFont::from_bytes(value.toByteArray())) font_ = *font;
            apply_font_and_colour();
            break;
        case property::edit_text_colour:
            text_colour_ = colour_ref_from(value);
            apply_font_and_colour();
            break;
        default:
            Control::set_property(number, value);
            break;
    }
}

void EditBox::report_characters(const std::vector<int>& codes) {
    for (const int code : codes)
        raise_event({ControlEvent::Type::CharTyped, 0, 0, code});
}

// An input method may commit several characters at once. They go to the editor one at a
// time, each reported just before it is inserted, as separate character messages would be.
// The single-character events pass through this box's filter, which reports them; the last
// character stays in the original event, with its composition.
void EditBox::insert_one_by_one(QInputMethodEvent& event) {
    const QString committed = event.commitString();
    const QList<uint> codes = committed.toUcs4();
    qsizetype offset = 0;
    for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
        const qsizetype length = QChar::requiresSurrogates(codes[i]) ? 2 : 1;
        QInputMethodEvent single;
        single.setCommitString(committed.mid(offset, length), i == 0 ? event.replacementStart() : 0,
                               i == 0 ? event.replacementLength() : 0);
        QCoreApplication::sendEvent(editor_, &single);
        offset += length;
    }
    if (offset > 0) event.setCommitString(committed.mid(offset));
    report_characters(typed_characters(event.commitString()));
}

// Characters are reported while the editor has not yet seen them, so a handler reads the
// content without the character; the editor then inserts it as usual.
bool EditBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        switch (event->type()) {
            case QEvent::KeyPress:
                report_characters(typed_characters(*static_cast<QKeyEvent*>(event)));
                break;
            case QEvent::InputMethod:
                insert_one_by_one(*static_cast<QInputMethodEvent*>(event));
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                update();  // the frame shows the focus
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The skin is decoded on a worker meanwhile, and taken at the first paint.
    if (!skin_face_) skin_face_ = painted_still_picture(skin_bytes_);
    if (!skin_face_->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), *skin_face_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focused = editor_->hasFocus();
    painter.setPen(focused ? QColor("#5b9bd5") : QColor("#b4bfcc"));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(face, 2, 2);
}

void EditBox::resizeEvent(QResizeEvent*) {
    editor_->setGeometry(rect().marginsRemoved(insets_));
}

}  // namespace kit
