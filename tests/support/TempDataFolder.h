// A persistent data folder of its own, so that saved settings never touch the
// user's: made empty, set as the application's, and removed when it goes,
// which gives back the folder that was set before.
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
    TempDataFolder() : previous_(engine::Application::persistentDataPath()) {
        std::random_device rd;
        root_ =
            std::filesystem::temp_directory_path() / ("ridgeway-data-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Application::set_persistentDataPath(root_.string());
    }
    ~TempDataFolder() {
        engine::Application::set_persistentDataPath(previous_);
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

    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

private:
    std::string previous_;
    std::filesystem::path root_;
};

}  // namespace testing_support
