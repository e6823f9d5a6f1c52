/*
 * Tests make_start_folder_paths_absolute and start_folder_arguments from a temporary start folder
 * whose name has a blank and non-ASCII letters. SetUp changes into that folder and saves each
 * variable in variables; TearDown restores the variables and the current folder and removes the
 * start folder, so no test changes the environment of the rest of the run. The expected values are
 * built by plain concatenation onto start_, so the paths are joined with no quoting or escaping.
 */
#include "runtime/start_folder_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The variables that are saved and restored; SSL_CERT_DIR is among them so its case can check that
// it is left alone.
const char* const variables[] = {"SSL_CERT_FILE", "XCOMPOSEFILE", "XLOCALEDIR", "XAUTHORITY",
                                 "SSL_CERT_DIR"};

// Runs in a start folder whose name has a blank, an ö and a 김, and puts the current folder
// and the variables back afterwards.
class StartFolderPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "start ö 김 XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        start_ = pattern;
        before_ = fs::current_path();
        // From here a relative value names a path inside the start folder.
        fs::current_path(start_);
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, so TearDown can tell it apart from one set to
            // an empty string.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        fs::current_path(before_);
        fs::remove_all(start_);
    }
    // The variable's value, or "(unset)".
    static std::string read(const char* name) {
        const char* value = std::getenv(name);
        return value ? value : "(unset)";
    }

    fs::path start_;
    fs::path before_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// A relative value gets the start folder and "/" in front with no normalising, so "../" stays.
// Absolute and empty values stay as they are, and in the colon list of XLOCALEDIR each relative
// element is prefixed while absolute and empty elements stay.
TEST_F(StartFolderPathsTest, RelativePathsAreMadeAbsoluteAgainstTheStartFolder) {
    const std::string start = start_.string();
    struct Case {
        const char* variable;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"SSL_CERT_FILE", "site/.state/ca.pem", start + "/site/.state/ca.pem"},
        {"SSL_CERT_FILE", "../ca.pem", start + "/../ca.pem"},
        {"SSL_CERT_FILE", "my ca ö.pem", start + "/my ca ö.pem"},
        {"SSL_CERT_FILE", "/etc/ssl/ca.pem", "/etc/ssl/ca.pem"},
        {"SSL_CERT_FILE", "", ""},  // empty: no bundle, not the folder
        {"XCOMPOSEFILE", "compose", start + "/compose"},
        {"XLOCALEDIR", "locale", start + "/locale"},
        {"XLOCALEDIR", "a:/usr/share/X11/locale::b c",
         start + "/a:/usr/share/X11/locale::" + start + "/b c"},
        {"XAUTHORITY", ".Xauthority", start + "/.Xauthority"},
        // Read by nothing of the program: left as it is.
        {"SSL_CERT_DIR", "certs", "certs"},
    };
    for (const Case& c : cases) {
        setenv(c.variable, c.value, 1);
        // Each case sets its own variable first, so values left by earlier cases are already
        // absolute and do not change the result.
        make_start_folder_paths_absolute();
        EXPECT_EQ(read(c.variable), c.expected) << c.variable << "=" << c.value;
    }
}

// With every variable unset, a call sets none of them; and a value made absolute once is not
// prefixed again by a later call.
TEST_F(StartFolderPathsTest, UnsetVariablesStayUnsetAndAbsoluteOnesUnchangedByASecondCall) {
    for (const char* name : variables)
        unsetenv(name);
    make_start_folder_paths_absolute();
    for (const char* name : variables)
        EXPECT_EQ(read(name), "(unset)") << name;

    setenv("SSL_CERT_FILE", "ca.pem", 1);
    make_start_folder_paths_absolute();
    // From another folder the path already made absolute still names the same file.
    fs::current_path(before_);
    make_start_folder_paths_absolute();
    EXPECT_EQ(read("SSL_CERT_FILE"), (start_ / "ca.pem").string());
}

// The option is found with one or two dashes, as a separate argument or in the "=" form. The
// argument after it is taken as its value even when it starts with "-", and an option with no
// value after it leaves the arguments unchanged.
TEST_F(StartFolderPathsTest, TheStyleSheetOnTheCommandLineNamesAFileInTheStartFolder) {
    const std::string start = start_.string();
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"memegrid", "-stylesheet", "look.qss"}, {"memegrid", "-stylesheet", start + "/look.qss"}},
        {{"memegrid", "--stylesheet", "a b/ö.qss"},
         {"memegrid", "--stylesheet", start + "/a b/ö.qss"}},
        {{"memegrid", "-stylesheet=look.qss"}, {"memegrid", "-stylesheet=" + start + "/look.qss"}},
        {{"memegrid", "-stylesheet", "/etc/look.qss"},
         {"memegrid", "-stylesheet", "/etc/look.qss"}},
        // The option's value is not itself an option, and other arguments stay as they are.
        {{"memegrid", "-display", ":1", "-stylesheet", "-display"},
         {"memegrid", "-display", ":1", "-stylesheet", start + "/-display"}},
        {{"memegrid", "look.qss", "-stylesheet"}, {"memegrid", "look.qss", "-stylesheet"}},
    };
    for (const Case& c : cases) {
        // A writable copy, so argv can point into strings that outlive the call.
        std::vector<std::string> given = c.given;
        std::vector<char*> argv;
        for (std::string& argument : given)
            argv.push_back(argument.data());
        EXPECT_EQ(start_folder_arguments(static_cast<int>(argv.size()), argv.data()), c.expected)
            << c.given.back();
    }
}

}  // namespace
