// A content root in a fresh temporary folder, with helpers to write files
// into it; the previous root comes back when it goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/scene/Assets.h"

namespace testing_support {

class TempContent {
public:
    TempContent() : previous_(engine::Assets::contentRoot()) {
        std::random_device rd;
        root_ =
            std::filesystem::temp_directory_path() / ("ridgeway-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Assets::set_contentRoot(root_);
    }
    ~TempContent() {
        engine::Assets::set_contentRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace testing_support
