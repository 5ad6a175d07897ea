// Base of component families whose live instances others iterate over
// without searching the scene (crossing finders, camera shots, music). Each
// instance is listed, while it is enabled, under its own registered type and
// every registered base type down to the family's root T, in the lists of
// the world it lives in. Callers get copies, so they may enable or disable
// components while they iterate. A subclass that declares OnEnable or
// OnDisable calls the base's first.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "game/framework/Common.h"

namespace game {

template <class T>
class RegisteredBehaviour : public MonoBehaviour {
public:
    // Every live instance of the family.
    static std::vector<T*> GetInstances() { return GetList(T::StaticType()); }

    // Every live instance of the subfamily U.
    template <class U>
    static std::vector<U*> GetInstancesOf() {
        static_assert(std::is_base_of_v<T, U>, "U must belong to the family");
        std::vector<U*> out;
        for (T* t : GetOrCreateList(U::StaticType())) out.push_back(static_cast<U*>(t));
        return out;
    }

    static std::vector<T*> GetList(const TypeInfo& type) { return GetOrCreateList(type); }

    // The current world's live list; an entry, once made, is never removed.
    static std::vector<T*>& GetOrCreateList(const TypeInfo& type) { return Lists()[&type]; }

    static void LogInstances() {
        for (const auto& [type, list] : Lists())
            Debug::Log(type->name() + ": " + std::to_string(list.size()) + " instance(s)");
    }

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

    // Lists this component under its type chain, as OnEnable does; a
    // component registered twice is listed twice.
    void Register() {
        for (const TypeInfo* t = &GetType(); t && t->IsSubclassOf(T::StaticType()); t = t->base())
            GetOrCreateList(*t).push_back(static_cast<T*>(this));
    }

    // Removes the first listing under each type of the chain.
    void Unregister() {
        for (const TypeInfo* t = &GetType(); t && t->IsSubclassOf(T::StaticType()); t = t->base()) {
            auto& list = GetOrCreateList(*t);
            auto it = std::find(list.begin(), list.end(), static_cast<T*>(this));
            if (it != list.end()) list.erase(it);
        }
    }

private:
    // Keyed by registry entry. The engine sends OnDisable before it destroys
    // an enabled component, so no list ever holds a destroyed one.
    struct Registry {
        std::unordered_map<const TypeInfo*, std::vector<T*>> lists;
    };
    static std::unordered_map<const TypeInfo*, std::vector<T*>>& Lists() {
        return engine::World::current().Module<Registry>().lists;
    }
};

}  // namespace game
