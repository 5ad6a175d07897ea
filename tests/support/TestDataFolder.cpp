// Every test program keeps its persistent data in a fresh temporary folder,
// so that no test reads or writes the developer's settings. The folder is set
// before the first test and removed when the program ends; a test that needs
// a folder of its own still makes one (TempDataFolder), which gives this one
// back when it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/platform/Application.h"

namespace testing_support {
namespace {

class TestDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("ridgeway-test-data-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Application::set_persistentDataPath(root_.string());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

// gtest owns and deletes the environment.
[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
}  // namespace testing_support
