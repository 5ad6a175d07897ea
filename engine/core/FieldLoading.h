// Which field a key of a saved record loads into, for every reader of saved
// fields: scenes, prefab overrides, data assets, controller files and nested
// records.
#pragma once

#include <string_view>

#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

struct FieldToLoad {
    const FieldInfo* field = nullptr;  // null for a key no field answers to
    // The key is only a former name, and the record also holds the field's
    // current name: the current name wins, whatever the order of the keys.
    bool superseded = false;
};

FieldToLoad FindFieldToLoad(const TypeInfo& type, std::string_view key, const Value& record);

}  // namespace engine
