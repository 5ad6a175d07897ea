#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path p = fs::weakly_canonical(path), f = fs::weakly_canonical(folder);
    auto [end, rest] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return end == f.end();
}

// A test program never keeps data in the user's folder: it has a temporary
// one from the start, and a folder that a test makes for itself gives that
// one back when it goes.
TEST(Application, TestProgramsKeepTheirDataInATemporaryFolder) {
    const std::string programFolder = Application::persistentDataPath();
    EXPECT_TRUE(IsInside(programFolder, fs::temp_directory_path())) << programFolder;
    EXPECT_TRUE(fs::is_directory(programFolder)) << programFolder;
    {
        testing_support::TempDataFolder own;
        EXPECT_EQ(Application::persistentDataPath(), own.root().string());
        EXPECT_NE(own.root().string(), programFolder);
    }
    EXPECT_EQ(Application::persistentDataPath(), programFolder);
}

}  // namespace
