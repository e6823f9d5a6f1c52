#include "runtime/run_directory.h"

#include <filesystem>
#include <system_error>

Text run_directory() {
    // The executable's folder never changes during a run; read it once.
    static const Text folder = [] {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return Text();
        return to_wide_gbk(exe.parent_path().string());
    }();
    return folder;
}
