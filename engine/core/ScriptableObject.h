// Base of data assets: objects outside any scene, loaded from *.asset.json
// files through the registry like components, or made at run time.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class ScriptableObject : public Object {
    ENGINE_OBJECT(ScriptableObject, Object)
public:
    ScriptableObject() = default;

    // Called once the asset's fields are read (or at once for CreateInstance).
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    template <class T>
    static T* CreateInstance() {
        T* t = World::current().Create<T>();
        t->OnEnable();
        return t;
    }
};

}  // namespace engine
