/*
 * Rewrites relative paths, meant against the start folder, as absolute paths against the current
 * directory. start_folder_arguments returns a copy of argv with the stylesheet option's value
 * rewritten. make_start_folder_paths_absolute rewrites a fixed set of environment variables in
 * place with setenv. Both leave everything as it was when the current directory cannot be read.
 */
#include "runtime/start_folder_paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

struct PathVariable {
    const char* name;
    // True when the value is a colon-separated list, each entry of which is rewritten.
    bool list;
};

constexpr PathVariable path_variables[] = {
    {"SSL_CERT_FILE", false},
    {"XCOMPOSEFILE", false},
    {"XLOCALEDIR", true},
    {"XAUTHORITY", false},
};

std::string absolute_entry(const std::string& folder, std::string_view entry) {
    // An empty entry stays empty, and an absolute one is kept as it is.
    if (entry.empty() || entry.front() == '/') return std::string(entry);
    return (std::filesystem::path(folder) / entry).string();
}

// `value` with each relative entry made absolute against `folder`.
std::string absolute_against(const std::string& folder, const std::string& value, bool list) {
    if (!list) return absolute_entry(folder, value);
    std::string result;
    std::string_view rest = value;
    while (true) {
        const std::size_t colon = rest.find(':');
        // With folder /f, "a::/b" becomes "/f/a::/b".
        result += absolute_entry(folder, rest.substr(0, colon));
        if (colon == std::string_view::npos) return result;
        result += ':';
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

std::vector<std::string> start_folder_arguments(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error) return arguments;
    // Starts at 1 so the program name in argv[0] stays as given.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option.starts_with("--")) option.remove_prefix(1);  // the toolkit takes both
        if (option == "-stylesheet" && i + 1 < arguments.size()) {
            arguments[i + 1] = absolute_entry(folder, arguments[i + 1]);
            // Skips the value just rewritten; a trailing "-stylesheet" with no value is left
            // alone.
            ++i;
        } else if (option.starts_with("-stylesheet=")) {
            // "-stylesheet=x.qss" becomes "-stylesheet=/f/x.qss" for folder /f.
            const std::size_t at = arguments[i].find('=') + 1;
            arguments[i] =
                arguments[i].substr(0, at) + absolute_entry(folder, arguments[i].substr(at));
        }
    }
    return arguments;
}

void make_start_folder_paths_absolute() {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error) return;  // a folder that is gone: nothing to resolve against
    for (const PathVariable& variable : path_variables) {
        const char* value = std::getenv(variable.name);
        if (value == nullptr || *value == '\0') continue;
        const std::string absolute = absolute_against(folder, value, variable.list);
        // A variable is set again only when its value changed.
        if (absolute != value) setenv(variable.name, absolute.c_str(), 1);
    }
}
