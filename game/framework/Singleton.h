// Base of the game's manager components: one reference per world to the live
// instance of T, held from its OnEnable to its OnDisable. A second enabled
// instance is a broken contract and throws; CreateInstance and GetOrCreate
// make one on demand. A subclass that declares OnEnable or OnDisable calls
// the base's first.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "game/framework/Common.h"

namespace game {

template <class T>
class Singleton : public MonoBehaviour {
public:
    // Never searches the scene and never creates anything: null before the
    // first OnEnable and after OnDisable, and while no world exists.
    static T* Instance() {
        if (!engine::World::exists()) return nullptr;
        const Registered* registered = engine::World::current().FindModule<Registered>();
        return registered ? registered->instance.get() : nullptr;
    }

    // Makes a game object carrying T when no instance is registered; its
    // OnEnable, run by AddComponent, registers it.
    static void CreateInstance() {
        Ref<T>& instance = RegisteredInstance();
        if (instance) return;
        GameObject* go = GameObject::Create(T::StaticType().name() + " (Singleton)");
        instance = Ref(go->AddComponent<T>());
    }

    static T* GetOrCreate() {
        CreateInstance();
        return Instance();
    }

    void OnEnable() override {
        Ref<T>& instance = RegisteredInstance();
        if (!instance) {
            instance = Ref(static_cast<T*>(this));
            return;
        }
        throw std::logic_error("a second instance of singleton " + T::StaticType().name() + " was enabled");
    }

    void OnDisable() override {
        Ref<T>& instance = RegisteredInstance();
        if (instance.get() == static_cast<T*>(this)) {
            instance = nullptr;
            return;
        }
        throw std::logic_error("an instance of singleton " + T::StaticType().name() +
                               " that is not the registered one was disabled");
    }

private:
    // The world's registration of T; a handle, so a destroyed instance reads as null.
    struct Registered {
        Ref<T> instance;
    };
    static Ref<T>& RegisteredInstance() { return engine::World::current().Module<Registered>().instance; }
};

}  // namespace game
