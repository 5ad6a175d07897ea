// The game's subsystems are layered: code includes only its own subsystem and
// the ones below it. A lower subsystem that needs something of a higher one
// declares an interface that the higher one implements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first.
const std::vector<std::string>& Layers() {
    static const std::vector<std::string> layers = {"framework", "tween",   "animation", "splines",
                                                    "pathnet",   "shaping", "walkers",   "camera",
                                                    "world",     "audio",   "app",       "metadata"};
    return layers;
}

int Rank(const std::string& layer) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), layer);
    return it == layers.end() ? -1 : int(it - layers.begin());
}

fs::path GameFolder() {
    const char* content = std::getenv("RIDGEWAY_CONTENT");
    return (content ? fs::path(content).parent_path() : fs::current_path()) / "game";
}

// Upward includes that are still there, as "file -> header" relative to game/.
const std::set<std::string>& StillUpward() {
    static const std::set<std::string> known = {};
    return known;
}

TEST(GameLayers, NoSubsystemIncludesAHigherOneBeyondTheKnownCases) {
    const fs::path game = GameFolder();
    ASSERT_TRUE(fs::is_directory(game)) << game;
    const std::regex include(R"re(^\s*#\s*include\s+"game/([a-z]+)/([^"]+)")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const fs::path relative = fs::relative(path, game);
        const std::string layer = relative.begin()->string();
        const int rank = Rank(layer);
        ASSERT_GE(rank, 0) << "a subsystem outside the layer order: " << layer;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            if (Rank(m[1].str()) > rank)
                found.insert(relative.generic_string() + " -> " + m[1].str() + "/" + m[2].str());
        }
    }
    std::vector<std::string> added, gone;
    std::set_difference(found.begin(), found.end(), StillUpward().begin(), StillUpward().end(),
                        std::back_inserter(added));
    std::set_difference(StillUpward().begin(), StillUpward().end(), found.begin(), found.end(),
                        std::back_inserter(gone));
    for (const std::string& a : added) ADD_FAILURE() << "includes a higher subsystem: " << a;
    // A case that is mended leaves the list, so that it cannot come back unseen.
    for (const std::string& g : gone) ADD_FAILURE() << "no longer upward, take it off the list: " << g;
}

}  // namespace
