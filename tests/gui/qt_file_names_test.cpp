// Names of files and folders chosen in Qt's dialogs: every character, also what GBK lacks,
// reaches the program as it was, and the open-file dialog starts in the folder it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "windows/qt_user_services.h"

namespace {

// Answers the next modal file dialog with `answer`, once it is up, and sets `shown_in` to the
// folder it showed first.
class DialogAnswer {
  public:
    DialogAnswer(QString answer, QString& shown_in) {
        QObject::connect(&look_, &QTimer::timeout, [this, answer, &shown_in] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;  // not up yet
            look_.stop();
            shown_in = dialog->directory().absolutePath();
            // Typed into the name box, whole, and taken as Return takes it: checked first.
            auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name_box == nullptr) {
                ADD_FAILURE() << "the dialog has no name box";
                dialog->reject();
                return;
            }
            name_box->setText(answer);
            QMetaObject::invokeMethod(dialog, "accept");
            // A name the dialog refused leaves it open; the test must not wait on it forever.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog refused " << answer.toStdString();
                dialog->reject();
            }
        });
        look_.start(10);
    }

  private:
    QTimer look_;
};

class QtFileNames : public testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("memegrid-names-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
    QtUserServices services_;
};

const char* const folder_names[] = {"björn 김", "\xF0\x9F\x90\xBC 表情", "图片"};

TEST_F(QtFileNames, OpenFileDialogGivesTheChosenNameWholeAndStartsInItsFolder) {
    for (const char* name : folder_names) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = root_ / name;
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "p.png";
        std::ofstream(file) << "p";

        QString shown_in;
        DialogAnswer answer(QString::fromStdString(file.string()), shown_in);
        const std::optional<Text> chosen = services_.choose_open_file(
            gbk("打开"), gbk("图片|*.png;"), to_wide_gbk((folder / "before.png").string()));
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(from_wide_gbk(*chosen), file.string());
        EXPECT_EQ(shown_in.toStdString(), folder.string());
    }
}

TEST_F(QtFileNames, FolderChooserGivesTheChosenNameWhole) {
    for (const char* name : folder_names) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = root_ / name;
        std::filesystem::create_directories(folder);

        QString shown_in;
        DialogAnswer answer(QString::fromStdString(folder.string()), shown_in);
        EXPECT_EQ(from_wide_gbk(services_.choose_folder(gbk("请选择收藏目录"))), folder.string());
    }
}

}  // namespace
