/*
 * Loads window definitions from JSON in the application's resources and checks them while parsing,
 * throwing std::runtime_error through malformed at the first problem. form_definition keeps each
 * parsed window in a static map, so a file is read and checked only once. parse_definition reads
 * the window's settings and then each control in order, so a control's panel must already be
 * listed. Each control's events are checked against those its kind raises, and its look values are
 * turned into the types controls take, with pictures read from the resources' pictures folder.
 */
#include "windows/form_definition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <stdexcept>

#include "kit/kit.h"
#include "windows/qt_text.h"

namespace {

const QString forms_folder = QStringLiteral(":/forms/");

[[noreturn]] void malformed(std::string_view window, const std::string& what) {
    throw std::runtime_error("window definition " + std::string(window) + ": " + what);
}

// One table serves both directions: names to events when parsing, and events to names for
// messages.
constexpr std::pair<Event, std::string_view> event_names[] = {
    {Event::created, "created"},
    {Event::will_be_destroyed, "will_be_destroyed"},
    {Event::lost_focus, "lost_focus"},
    {Event::left_button_down, "left_button_down"},
    {Event::right_button_down, "right_button_down"},
    {Event::mouse_move, "mouse_move"},
    {Event::click, "click"},
    {Event::character_typed, "character_typed"},
    {Event::got_focus, "got_focus"},
};

std::optional<Event> event_from_name(const QString& name) {
    for (const auto& [event, event_name] : event_names) {
        if (name == to_qstring(event_name)) return event;
    }
    return std::nullopt;
}

// The events each kind raises; binding any other would bind a handler that never runs.
std::set<Event> events_raised_by(const QString& kind) {
    using enum Event;
    if (kind == "标签" || kind == "图片框" || kind == "透明标签") {
        return {left_button_down, mouse_move};
    }
    // 通用对话框 and 气球提示框 are no kit kinds and fall to the default here, so they may bind no events.
    switch (kit::kind_from_name(kind).value_or(kit::Kind::Window)) {
        case kit::Kind::Button:
            return {click};
        case kit::Kind::Label:
            return {left_button_down};
        case kit::Kind::PictureBox:
            return {left_button_down, right_button_down, mouse_move};
        case kit::Kind::EditBox:
            return {character_typed, got_focus};
        default:
            return {};
    }
}

bool is_known_kind(const QString& kind) {
    static const QStringList run_time_kinds = {"标签", "图片框", "透明标签", "通用对话框",
                                               "气球提示框"};
    return run_time_kinds.contains(kind) || kit::kind_from_name(kind).has_value();
}

// These kinds may have an empty place.
bool needs_no_place(const QString& kind) {
    return kind == "通用对话框" || kind == "气球提示框" || kind == "窗口EX";
}

std::set<Event> parse_events(std::string_view window, const QJsonValue& value,
                             const std::set<Event>& allowed, const std::string& owner) {
    std::set<Event> events;
    // A missing or non-array value gives no events; a name given twice is kept once.
    for (const QJsonValue& name : value.toArray()) {
        const std::optional<Event> event = event_from_name(name.toString());
        if (!event || !allowed.contains(*event)) {
            malformed(window, owner + " cannot raise \"" + name.toString().toStdString() + "\"");
        }
        events.insert(*event);
    }
    return events;
}

// Look values as the controls take them: JSON numbers that are whole as ints, colours
// written "0x00BBGGRR" as ints, lists of names as string lists, picture file names as the
// pictures' bytes.
QVariant look_value(std::string_view window, const QString& key, const QJsonValue& value) {
    // Any key containing "colour" counts as a colour.
    const bool is_colour = key.contains(QLatin1String("colour"));
    if (value.isString() && is_colour) {
        bool ok = false;
        // Base 0 reads a "0x" prefix as hexadecimal; the unsigned bits are kept in an int.
        const uint colour = value.toString().toUInt(&ok, 0);
        if (!ok) malformed(window, "colour " + value.toString().toStdString());
        return static_cast<int>(colour);
    }
    if (value.isString() && (key == "picture" || key == "background")) {
        const QByteArray bytes = stored_picture_file(value.toString());
        if (bytes.isEmpty()) malformed(window, "no picture " + value.toString().toStdString());
        return bytes;
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // 3.0 becomes the int 3, while 2.5 stays a double.
        if (number == static_cast<int>(number)) return static_cast<int>(number);
        return number;
    }
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        // A list whose first item is a string becomes a string list, unless it holds colours;
        // those are converted item by item, recursing with the same key.
        if (!items.isEmpty() && items.first().isString() && !is_colour) {
            return QVariant(items.toVariantList()).toStringList();
        }
        QVariantList list;
        for (const QJsonValue& item : items)
            list.append(look_value(window, key, item));
        return list;
    }
    return value.toVariant();
}

QVariantMap parse_look(std::string_view window, const QJsonObject& look) {
    QVariantMap values;
    for (auto it = look.begin(); it != look.end(); ++it) {
        values.insert(it.key(), look_value(window, it.key(), it.value()));
    }
    return values;
}

QRect parse_place(const QJsonValue& value) {
    const QJsonArray place = value.toArray();
    // Anything but exactly four items gives an empty rectangle, which parse_definition takes as no
    // place.
    if (place.size() != 4) return {};
    return QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt());
}

FormDefinition parse_definition(std::string_view window, const QJsonObject& json) {
    FormDefinition form;
    form.window = std::string(window);
    form.title = json.value("title").toString();
    const QJsonArray size = json.value("size").toArray();
    // A missing size reads as 0 by 0, which isEmpty rejects; a missing place reads as (0, 0).
    form.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    if (form.size.isEmpty()) malformed(window, "no size");
    const QJsonArray place = json.value("place").toArray();
    form.place = QPoint(place.at(0).toInt(), place.at(1).toInt());
    form.centred = json.value("centred").toBool();
    form.frameless = json.value("frameless").toBool();
    form.drag_by_face = json.value("drag_by_face").toBool();
    using enum Event;
    form.events =
        parse_events(window, json.value("events"),
                     {created, will_be_destroyed, lost_focus, left_button_down}, "the window");

    for (const QJsonValue& item : json.value("controls").toArray()) {
        const QJsonObject object = item.toObject();
        ControlDefinition control;
        control.name = object.value("name").toString().toStdString();
        control.kind = object.value("kind").toString();
        control.panel = object.value("panel").toString().toStdString();
        control.place = parse_place(object.value("place"));
        if (control.name.empty()) malformed(window, "a control without a name");
        // Checked before the control is added, so only earlier controls are found.
        if (form.control(control.name)) malformed(window, control.name + " is given twice");
        if (!is_known_kind(control.kind)) {
            malformed(window, control.name + " has the unknown kind " + control.kind.toStdString());
        }
        if (!needs_no_place(control.kind) && control.place.isEmpty()) {
            malformed(window, control.name + " has no place");
        }
        if (!control.panel.empty()) {
            // Only controls already pushed are found, so a panel must come before the controls
            // that lie on it.
            const ControlDefinition* panel = form.control(control.panel);
            if (!panel || panel->kind != "分组框EX") {
                malformed(window, control.name + " lies on " + control.panel +
                                      ", which is no panel defined before it");
            }
        }
        control.look = parse_look(window, object.value("look").toObject());
        control.events = parse_events(window, object.value("events"),
                                      events_raised_by(control.kind), control.name);
        form.controls.push_back(std::move(control));
    }
    return form;
}

}  // namespace

std::string_view event_name(Event event) {
    for (const auto& [named, name] : event_names) {
        if (named == event) return name;
    }
    return "?";
}

const ControlDefinition* FormDefinition::control(std::string_view name) const {
    for (const ControlDefinition& control : controls) {
        if (control.name == name) return &control;
    }
    return nullptr;
}

const FormDefinition& form_definition(std::string_view window) {
    static std::map<std::string, FormDefinition, std::less<>> parsed;
    // Entries are never removed, and std::map keeps references valid across later inserts, so the
    // returned reference stays usable.
    if (const auto found = parsed.find(window); found != parsed.end()) return found->second;

    QFile file(forms_folder + to_qstring(window) + ".json");
    if (!file.open(QIODevice::ReadOnly)) malformed(window, "is not stored");
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    // Unreadable JSON and a top level that is not an object both end here, with the parser's
    // message.
    if (!json.isObject()) malformed(window, error.errorString().toStdString());
    // A definition that throws while parsing is not stored, so a later call reads the file again.
    return parsed.emplace(std::string(window), parse_definition(window, json.object()))
        .first->second;
}

QByteArray stored_picture_file(const QString& file_name) {
    QFile file(forms_folder + "pictures/" + file_name);
    // An empty name yields no bytes, which look_value reports as no picture.
    if (file_name.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}
