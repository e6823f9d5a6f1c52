// A folder change killed at any step: the settings file holds the old folder or the new
// one, never nothing. The change runs in a child process that stops before and after each
// step that touches the file system (unlink, fsync, rename, intercepted here) and is killed
// there.
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/ini_file.h"
#include "tests/actions/picture_actions_fixture.h"

namespace {

int stop_at_point = 0;  // 0: run through (the test process itself and every other test)
int points_passed = 0;
int report_fd = -1;

// Tells the parent that the child stands at the chosen point, then waits to be killed.
void step_point() {
    if (stop_at_point == 0 || ++points_passed < stop_at_point) return;
    const char reached = 'r';
    if (::write(report_fd, &reached, 1) != 1) ::_exit(3);
    for (;;)
        ::pause();
}

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int unlink(const char* path) noexcept {
    static const auto next = next_definition<int (*)(const char*)>("unlink");
    step_point();
    const int result = next(path);
    step_point();
    return result;
}

extern "C" int fsync(int fd) {
    static const auto next = next_definition<int (*)(int)>("fsync");
    step_point();
    const int result = next(fd);
    step_point();
    return result;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = next_definition<int (*)(const char*, const char*)>("rename");
    step_point();
    const int result = next(from, to);
    step_point();
    return result;
}

namespace {

class FavouritesFolderKill : public PictureActionsTest {
  protected:
    void TearDown() override {
        // Temporary files of killed writes lie beside the settings file.
        const std::filesystem::path settings = to_utf8(settings_file_path());
        for (const auto& entry : std::filesystem::directory_iterator(settings.parent_path()))
            if (entry.path().filename().string().starts_with(settings.filename().string() + "."))
                std::filesystem::remove(entry.path());
        PictureActionsTest::TearDown();
    }
};

TEST_F(FavouritesFolderKill, AKillAtAnyStepLeavesTheOldOrTheNewFolder) {
    const Text settings = settings_file_path();
    const Text old_folder = gbk("/旧的/收藏");
    const Text new_folder = gbk((folder_path() / "新").string());
    services.folder_answers.push_back(new_folder);
    bool finished = false;
    int step = 1;
    for (; !finished && step < 40; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(replace_ini_file(settings, gbk("收藏"), gbk("地址"), old_folder));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            report_fd = report[1];
            stop_at_point = step;
            press(main_window, "收藏_更改目录", 10, 10);
            ::_exit(0);
        }
        ::close(report[1]);
        char reached = 0;
        // End of the pipe without a byte: the change ran to its end before this step.
        finished = ::read(report[0], &reached, 1) != 1;
        ::close(report[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const Text stored = read_ini_value(settings, gbk("收藏"), gbk("地址"));
        EXPECT_TRUE(stored == old_folder || stored == new_folder) << to_utf8(stored);
        if (finished) {
            EXPECT_EQ(stored, new_folder);
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(step, 3);  // the change passed through steps that could be interrupted
}

}  // namespace
