/*
 * Implements the user services on Qt widgets. Each dialog is parented to the application's active
 * window. The program's texts go to Qt through to_qstring, and chosen paths come back with native
 * separators through path_from, so characters GBK lacks survive. The balloon popup is made on the
 * first tip and kept for later ones.
 */
#include "windows/qt_user_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include "windows/balloon_popup.h"
#include "windows/network_wait.h"
#include "windows/open_windows.h"
#include "windows/qt_text.h"

QtUserServices::QtUserServices() = default;
QtUserServices::~QtUserServices() = default;

MessageResult QtUserServices::message_box(const Text& text, MessageButtons buttons) {
    // The user pressed to end the program while it waited on the network; what the
    // abandoned load has to say would only keep it from ending.
    if (exchanges_abandoned()) return MessageResult::cancel;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), to_qstring(text),
                    buttons == MessageButtons::ok_cancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                         : QMessageBox::Ok,
                    QApplication::activeWindow());
    // The text is shown as it stands: texts from web pages may hold "<b>" or "&lt;", which
    // Qt's automatic format would take for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Because || binds after ==, an OK-only box reports ok however it was closed, and an OK/Cancel
    // box reports cancel unless OK was pressed.
    return box.exec() == QMessageBox::Ok || buttons == MessageButtons::ok ? MessageResult::ok
                                                                          : MessageResult::cancel;
}

void QtUserServices::show_balloon_tip(int x, int y, const Text& text, const BalloonLook& look) {
    if (!balloon_) balloon_ = std::make_unique<BalloonPopup>();
    balloon_->show_at(QPoint(x, y), to_qstring(text), look);
}

QString qt_file_filter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts pair up as description and patterns, and an unpaired last part is dropped: "a|*.x|b"
    // gives just "a (*.x)", and an empty filter gives an empty string.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<Text> QtUserServices::choose_open_file(const Text& title, const Text& filter,
                                                     const Text& file_name) {
    // The dialog opens in the folder of the current file name; an empty result means it was
    // cancelled.
    const QString chosen = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), to_qstring(title),
        QFileInfo(to_qstring(file_name)).absolutePath(), qt_file_filter(to_qstring(filter)));
    if (chosen.isEmpty()) return std::nullopt;
    return path_from(QDir::toNativeSeparators(chosen));
}

// The chooser starts at the top of the user's own files, not at the current folder.
Text QtUserServices::choose_folder(const Text& title) {
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                             to_qstring(title), QDir::homePath());
    return chosen.isEmpty() ? Text() : path_from(QDir::toNativeSeparators(chosen));
}

void QtUserServices::shell_execute(ShellOperation operation, const Text& target) {
    const QString address = to_qstring(target);
    // Explore takes the target as a local path made into a file URL; any other operation reads it
    // as an address in tolerant mode.
    QDesktopServices::openUrl(operation == ShellOperation::explore
                                  ? QUrl::fromLocalFile(address)
                                  : QUrl(address, QUrl::TolerantMode));
}

void QtUserServices::set_clipboard(const ClipboardContent& content) {
    // Each format's type becomes the MIME type of its bytes; the clipboard takes ownership of the
    // QMimeData.
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : content.formats) {
        data->setData(to_qstring(std::string_view(type)), to_qbytes(bytes));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

int QtUserServices::mouse_x() {
    // mouse_x and mouse_y read the pointer separately, so the pair may come from two positions if
    // the pointer moves between the calls.
    return QCursor::pos().x();
}

int QtUserServices::mouse_y() {
    return QCursor::pos().y();
}

void QtUserServices::drag_window(std::string_view window) {
    // Nothing happens for a window that is not open or has no native window yet.
    if (QWidget* widget = window_widget(window); widget && widget->windowHandle()) {
        widget->windowHandle()->startSystemMove();
    }
}
