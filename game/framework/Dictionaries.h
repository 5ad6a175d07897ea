// Lookups on any map type (std::map, std::unordered_map and the like).
#pragma once

namespace game {

// The stored value; a missing key is first given a default value.
template <class Map, class Key>
typename Map::mapped_type& GetOrAddValue(Map& map, const Key& key) {
    return map.try_emplace(key).first->second;
}

// The stored value, or a default one; nothing is inserted.
template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace game
