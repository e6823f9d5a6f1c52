// One QApplication for every kit test, made before the first test and gone after the last.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "kit/kit.h"

namespace {

class QtApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kit_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        kit::install_font_substitutions();
    }
    void TearDown() override { application_.reset(); }

  private:
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
