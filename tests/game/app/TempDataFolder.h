// A persistent data folder of its own for a test, so that saved settings
// never touch the user's; removed when it goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/platform/Application.h"

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device rd;
        root_ =
            std::filesystem::temp_directory_path() / ("ridgeway-data-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Application::set_persistentDataPath(root_.string());
    }
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path Path(const std::string& name) const { return root_ / name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
