// Assets by path under the content root, with or without their file suffix
// ("prefabs/sheep" finds prefabs/sheep.prefab.json). Null when there is none.
#pragma once

#include <string_view>

#include "engine/core/TypeInfo.h"

namespace engine {

class Object;

class Resources {
public:
    static Object* Load(std::string_view path, const TypeInfo& type);
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, T::StaticType()));
    }
};

}  // namespace engine
