// The run time's message box on Qt: the text is shown as it stands, never as markup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include "windows/qt_user_services.h"

namespace {

struct ShownBox {
    bool shown = false;
    Qt::TextFormat format = Qt::AutoText;
    QString label_text;
    QString title;
};

// Shows `text` in a message box, reads what the box shows once it is up, and answers OK.
ShownBox show_and_read(const Text& text) {
    ShownBox seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&seen, &look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;  // not up yet
        look.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.format = label->textFormat();
            seen.label_text = label->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    look.start(10);
    QtUserServices services;
    EXPECT_EQ(services.message_box(text, MessageButtons::ok), MessageResult::ok);
    return seen;
}

TEST(QtMessageBox, ShowsTextWithMarkupAsItStands) {
    for (const char* shown :
         {"链接访问密码：<b>k7qa</b>", "a &lt; b &amp; <i>c", "<br>", "plain 密码"}) {
        SCOPED_TRACE(shown);
        const ShownBox seen = show_and_read(gbk(shown));
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("信息："));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.label_text, QString::fromUtf8(shown));
    }
    // Left to Qt's automatic format, the first of them would be taken for markup and lose
    // its tags on the screen.
    EXPECT_TRUE(Qt::mightBeRichText(QStringLiteral("链接访问密码：<b>k7qa</b>")));
}

}  // namespace
