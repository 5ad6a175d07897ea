/*
 * Turns a path and an expected type into one shared object per world. Load resolves the path to a
 * cache key, looks there first, and otherwise picks a loader by suffix; an asset of another type
 * then goes through a registered conversion. The root, loaders and conversions are shared by the
 * whole program, while the cache is a module of the current world. Loaders may call Load again for
 * the assets they name, so the files in progress are tracked to stop cycles. PathOf goes the other
 * way, from object to name, and confirms the answer against the cache.
 */
#include "engine/scene/Assets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Where assets come from: program configuration, the same for every world.
// Loaders and conversions are registered by type when the program starts.
struct AssetSources {
    // Empty until contentRoot() first needs it; setting an empty path makes the next call work out
    // the default again.
    std::filesystem::path root;
    std::vector<std::pair<std::string, Assets::Loader>> loaders;
    struct Conversion {
        const TypeInfo* from;
        const TypeInfo* to;
        Assets::Conversion convert;
    };
    std::vector<Conversion> conversions;
};

// A local static is built on first use, so loaders can register from other files' static
// initialisers in whatever order those run.
AssetSources& Sources() {
    static AssetSources sources;
    return sources;
}

// The assets a world has loaded: it owns them, so its cache is its own and
// goes with it.
struct AssetCache {
    // A converted asset is kept under its source's key plus "#" and the target type's name.
    std::map<std::string, Ref<Object>> byPath;  // by resolved path
    // Entries stay after their asset is gone, so a hit here proves nothing until byPath agrees.
    std::map<const Object*, std::string> names;
    // The files being loaded, outermost first: an asset that names one of
    // them would load it again without end.
    std::vector<std::string> loading;
};

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("RIDGEWAY_CONTENT"); env && *env) return env;
    char exe[4096];
    // readlink adds no terminator, so one byte is held back for it. On failure n is -1 and the
    // working directory is used.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        // For /src/build/game this tries /src/build/content, then /src/content below.
        auto beside = std::filesystem::path(exe).parent_path() / "content";
        if (std::filesystem::exists(beside)) return beside;
        // A build tree next to the sources.
        auto source = std::filesystem::path(exe).parent_path().parent_path() / "content";
        if (std::filesystem::exists(source)) return source;
    }
    return std::filesystem::current_path() / "content";
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const std::filesystem::path& Assets::contentRoot() {
    auto& s = Sources();
    if (s.root.empty()) s.root = DefaultRoot();
    return s.root;
}

void Assets::set_contentRoot(std::filesystem::path root) { Sources().root = std::move(root); }

// With root /game/content, "ui/a.png" gives /game/content/ui/a.png, and "../b.png" named by
// /game/content/ui/x.json gives /game/content/b.png. Normalising is purely textual, so different
// spellings of a path share one cache key but symbolic links are not followed.
std::filesystem::path Assets::Resolve(std::string_view path, const std::filesystem::path& referrer) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p.lexically_normal();
    if (path.starts_with("./") || path.starts_with("../")) return (referrer.parent_path() / p).lexically_normal();
    return (contentRoot() / p).lexically_normal();
}

std::string Assets::NameOf(const std::filesystem::path& file) {
    // A file outside the root comes out starting with "..", or empty when the two paths can't be
    // related; both keep their full path as the name.
    auto rel = file.lexically_normal().lexically_relative(contentRoot().lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

void Assets::RegisterLoader(std::string suffix, Loader loader) {
    Sources().loaders.emplace_back(std::move(suffix), std::move(loader));
}

// Only the addresses of the types are kept, so both must outlive the registration.
void Assets::RegisterConversion(const TypeInfo& from, const TypeInfo& to, Conversion conversion) {
    Sources().conversions.push_back({&from, &to, std::move(conversion)});
}

Object* Assets::Load(std::string_view path, const TypeInfo& expected, const std::filesystem::path& referrer,
                     std::string& error) {
    const AssetSources& s = Sources();
    AssetCache& cache = World::current().Module<AssetCache>();
    std::filesystem::path file = Resolve(path, referrer);
    std::string key = file.generic_string();
    Object* asset = nullptr;
    // An entry whose handle has become empty counts as a miss, and the file is loaded again over
    // it.
    if (auto it = cache.byPath.find(key); it != cache.byPath.end() && it->second) {
        asset = it->second.get();
    } else {
        if (!std::filesystem::exists(file)) {
            error = "missing asset '" + std::string(path) + "'";
            return nullptr;
        }
        // The longest matching suffix wins: ".prefab.json" over ".json".
        const Loader* best = nullptr;
        size_t bestLength = 0;
        // Between equal suffixes the first registered wins, as the comparison is strict.
        for (const auto& [suffix, loader] : s.loaders)
            if (EndsWith(key, suffix) && suffix.size() > bestLength) {
                best = &loader;
                bestLength = suffix.size();
            }
        if (!best) {
            error = "no loader for asset '" + std::string(path) + "'";
            return nullptr;
        }
        // If a.json names b.json and b.json names a.json, the second request for a.json stops here
        // with "a.json > b.json > a.json".
        if (std::find(cache.loading.begin(), cache.loading.end(), key) != cache.loading.end()) {
            error = "asset '" + std::string(path) + "' refers to itself while it loads (";
            for (const std::string& outer : cache.loading) error += NameOf(outer) + " > ";
            error += NameOf(file) + ")";
            return nullptr;
        }
        std::string why;
        cache.loading.push_back(key);
        struct Loaded {
            std::vector<std::string>& loading;
            // Runs even if the loader throws; a path left on the list would make later loads of it
            // look like cycles. Nested loads pop their own entries first, so the last one is this
            // file's.
            ~Loaded() { loading.pop_back(); }
        };
        {
            Loaded loaded{cache.loading};
            asset = (*best)(file, why);
        }
        if (!asset) {
            error = "asset '" + std::string(path) + "': " + why;
            return nullptr;
        }
        // Only a success is cached, so a failed file is tried again next time. This comes before
        // the type check, so a request for the wrong type still leaves the asset ready for the
        // right one.
        cache.byPath[key] = Ref<Object>(asset);
        cache.names[asset] = NameOf(file);
    }
    if (!asset->GetType().IsSubclassOf(expected)) {
        // The first registered conversion that fits is used, and if it fails no other is tried.
        for (const auto& c : s.conversions) {
            if (!asset->GetType().IsSubclassOf(*c.from) || !c.to->IsSubclassOf(expected)) continue;
            std::string converted = key + "#" + c.to->name();
            if (auto it = cache.byPath.find(converted); it != cache.byPath.end() && it->second) return it->second.get();
            std::string why;
            Object* made = c.convert(asset, why);
            if (!made) {
                error = "asset '" + std::string(path) + "' as a " + c.to->name() + ": " + why;
                return nullptr;
            }
            cache.byPath[converted] = Ref<Object>(made);
            cache.names[made] = NameOf(file);
            return made;
        }
        error = "asset '" + std::string(path) + "' is a " + asset->GetType().name() + ", not a " + expected.name();
        return nullptr;
    }
    return asset;
}

std::string Assets::PathOf(const Object* asset) {
    const AssetCache* cache = World::exists() ? World::current().FindModule<AssetCache>() : nullptr;
    if (!cache) return {};
    auto it = cache->names.find(asset);
    if (it == cache->names.end()) return {};
    // A freed asset's address may be reused: trust the name only while the
    // cache still holds that very object.
    std::string key = Resolve(it->second).generic_string();
    auto c = cache->byPath.find(key);
    if (c != cache->byPath.end() && c->second.get() == asset) return it->second;
    // The object may instead be a conversion's result, cached under its type's name.
    c = cache->byPath.find(key + "#" + asset->GetType().name());
    if (c != cache->byPath.end() && c->second.get() == asset) return it->second;
    return {};
}

}  // namespace engine
