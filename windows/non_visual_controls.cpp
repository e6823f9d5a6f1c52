/*
 * Builds the two faceless controls from a stored look and keeps them hidden under their window.
 * The common dialog keeps its title, filter and file name as program texts. Only the file name is
 * a property, and it changes when the user services report a chosen file. The balloon tip turns
 * the look's lists into a BalloonLook, which is later handed to the user services.
 */
#include "windows/non_visual_controls.h"

#include "kit/colour_ref.h"
#include "kit/look_values.h"
#include "runtime/window_properties.h"
#include "windows/qt_text.h"

namespace {
constexpr QLatin1StringView title_key{"title"};
constexpr QLatin1StringView filter_key{"filter"};
constexpr QLatin1StringView file_name_key{"file_name"};
constexpr QLatin1StringView colours_key{"colours"};
constexpr QLatin1StringView shadow_key{"shadow"};
constexpr QLatin1StringView delays_key{"delays"};
}  // namespace

CommonDialogControl::CommonDialogControl(const kit::StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      title_(text_from(kit::look_string(look, title_key))),
      filter_(text_from(kit::look_string(look, filter_key))),
      file_name_(text_from(kit::look_string(look, file_name_key))) {
    hide();
}

QVariant CommonDialogControl::property(int number) const {
    if (number == property::dialog_file_name) return path_property(file_name_);
    return {};
}

void CommonDialogControl::set_property(int number, const QVariant& value) {
    // A name written as a text keeps what GBK lacks, as the dialog's own answer does.
    if (number == property::dialog_file_name) file_name_ = path_from(value.toString());
}

bool CommonDialogControl::show_open_file() {
    std::optional<Text> chosen = user_services().choose_open_file(title_, filter_, file_name_);
    if (!chosen) return false;
    // On cancel (nullopt), file_name_ keeps its old value and false is returned.
    file_name_ = std::move(*chosen);
    return true;
}

BalloonTipControl::BalloonTipControl(const kit::StoredLook& look, QWidget* parent)
    : QWidget(parent), Control(static_cast<QWidget&>(*this)) {
    hide();
    const QVariantList colours = look.value(colours_key).toList();
    const auto colour = [&](int index) {
        // A missing entry gives 0: a list of two colours leaves the border and highlight colours
        // at 0.
        return index < colours.size() ? kit::colour_ref_from(colours[index]) : 0u;
    };
    look_.face_colour = colour(0);
    look_.face_end_colour = colour(1);
    look_.border_colour = colour(2);
    look_.highlight_colour = colour(3);
    look_.shadow = kit::look_bool(look, shadow_key, false);
    const QVariantList delays = look.value(delays_key).toList();
    // QVariantList::value gives an invalid variant past the end, which toInt turns into 0, so a
    // missing delay is 0 ms.
    look_.fade_in_ms = delays.value(0).toInt();
    look_.show_time_ms = delays.value(1).toInt();
}
