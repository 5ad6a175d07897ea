// Reads a keyed table from JSON: a registered record R that holds an array
// `entries` of entries, each with a string `key`, and a map `byKey` (not
// serialised) that the loader fills with each entry under its key, in array
// order.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Json.h"
#include "engine/scene/JsonUtility.h"
#include "game/framework/Exceptions.h"

namespace game {

class KeyValueJsonLoader {
public:
    KeyValueJsonLoader() = delete;

    // Malformed text throws std::invalid_argument, as does a duplicate key;
    // a text without the entries array throws NullReferenceError.
    template <class R>
    static R Load(std::string_view json) {
        R record = engine::JsonUtility::FromJson<R>(json);
        auto parsed = engine::ParseJson(json);
        if (!parsed || !parsed->Find("entries")) throw NullReferenceError("the table has no entries");
        record.byKey.clear();
        for (const auto& entry : record.entries)
            if (!record.byKey.emplace(entry.key, entry).second)
                throw std::invalid_argument("the table has the key '" + entry.key + "' twice");
        return record;
    }
};

}  // namespace game
