// Assets by path: the content root, how files name other files, loaders per
// file suffix, and a cache so that each file is one object. The content root
// and the loaders are the program's configuration; assets belong to the world
// that loaded them, and so does the cache, which only holds handles: a world
// never finds another's assets.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class TypeInfo;

class Assets {
public:
    // The content root: RIDGEWAY_CONTENT, else `content/` beside the
    // executable, else `content/` in the working directory.
    static const std::filesystem::path& contentRoot();
    static void set_contentRoot(std::filesystem::path root);

    // A path as a file names it: relative to the content root, or, starting
    // with ./ or ../, relative to the folder of `referrer`.
    static std::filesystem::path Resolve(std::string_view path, const std::filesystem::path& referrer = {});
    // The name a file uses for an asset: its path relative to the content root
    // when it lies inside it.
    static std::string NameOf(const std::filesystem::path& file);

    // Makes the object a file describes; returns null with `error` set.
    using Loader = std::function<Object*(const std::filesystem::path& file, std::string& error)>;
    static void RegisterLoader(std::string suffix, Loader loader);

    // Makes an asset of another type from a loaded one, where one file can
    // serve as either (a PNG as a texture or as a sprite). Load uses it when
    // the file's asset is a `from` but an `to` is expected; the result is
    // cached beside the original.
    using Conversion = std::function<Object*(Object* asset, std::string& error)>;
    static void RegisterConversion(const TypeInfo& from, const TypeInfo& to, Conversion conversion);

    // Loads (or finds in the cache) the asset at `path`; null with `error` set
    // when it is missing, cannot be read or is not an `expected`.
    static Object* Load(std::string_view path, const TypeInfo& expected, const std::filesystem::path& referrer,
                        std::string& error);
    template <class T>
    static T* Load(std::string_view path) {
        std::string error;
        return static_cast<T*>(Load(path, T::StaticType(), {}, error));
    }

    // The path an asset was loaded from ("" for objects made at run time).
    static std::string PathOf(const Object* asset);
};

}  // namespace engine
