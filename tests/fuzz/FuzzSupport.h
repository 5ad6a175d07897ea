// What the fuzz targets share: quiet logs, the real content root (so that
// prefabs and assets a fuzzed file names resolve), and a scratch folder of
// the process's own for the file each input is written to.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/scene/Assets.h"

namespace fuzz {

// Removed when the process ends.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() : path(std::filesystem::temp_directory_path() / ("ridgeway-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

inline void Setup() {
    engine::Debug::set_logLevel(0);
    const char* content = std::getenv("RIDGEWAY_CONTENT");
    engine::Assets::set_contentRoot(content ? content : "content");
}

// Writes the input as a file of the name in the scratch folder.
inline std::filesystem::path WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    auto path = Scratch() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
    return path;
}

}  // namespace fuzz
