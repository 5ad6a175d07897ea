// Base of the game's manager components: one game-wide reference to the live
// instance of T, held from its OnEnable to its OnDisable. A second enabled
// instance is a broken contract and throws; CreateInstance and GetOrCreate
// make one on demand. A subclass that declares OnEnable or OnDisable calls
// the base's first.
#pragma once

#include <stdexcept>
#include <string>

#include "game/framework/Common.h"

namespace game {

template <class T>
class Singleton : public MonoBehaviour {
public:
    // Never searches the scene and never creates anything: null before the
    // first OnEnable and after OnDisable.
    static T* Instance() { return instance_.get(); }

    // Makes a game object carrying T when no instance is registered; its
    // OnEnable, run by AddComponent, registers it.
    static void CreateInstance() {
        if (instance_) return;
        GameObject* go = GameObject::Create(T::StaticType().name() + " (Singleton)");
        instance_ = Ref(go->AddComponent<T>());
    }

    static T* GetOrCreate() {
        CreateInstance();
        return Instance();
    }

    void OnEnable() override {
        if (!instance_) {
            instance_ = Ref(static_cast<T*>(this));
            return;
        }
        throw std::logic_error("a second instance of singleton " + T::StaticType().name() + " was enabled");
    }

    void OnDisable() override {
        if (instance_.get() == static_cast<T*>(this)) {
            instance_ = nullptr;
            return;
        }
        throw std::logic_error("an instance of singleton " + T::StaticType().name() +
                               " that is not the registered one was disabled");
    }

private:
    // A handle, so a destroyed instance reads as null.
    inline static Ref<T> instance_;
};

}  // namespace game
