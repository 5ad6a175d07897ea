/*
 * Finds an asset by trying the path with a fixed list of suffixes and loading the first regular
 * file through Assets.
 */
#include "engine/scene/Resources.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"

namespace engine {

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
    static constexpr std::string_view suffixes[] = {
        "",     ".asset.json", ".prefab.json", ".mat.json", ".anim.json", ".controller.json", ".mixer.json",
        ".png", ".wav",        ".ogg",         ".ttf"};
    // The order decides between files that share a stem: with a.png and a.wav present, "a" gives
    // a.png. A file that fails to load ends the search.
    for (std::string_view suffix : suffixes) {
        std::string candidate = std::string(path) + std::string(suffix);
        if (!std::filesystem::is_regular_file(Assets::Resolve(candidate))) continue;
        std::string error;
        Object* o = Assets::Load(candidate, type, {}, error);
        if (o) return o;
        Debug::LogWarning("Resources.Load(" + std::string(path) + "): " + error);
        return nullptr;
    }
    return nullptr;
}

}  // namespace engine
