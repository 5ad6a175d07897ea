// Ready-made objects of a simple shape, as the editor's primitives are: a
// mesh, a renderer with the world's shared white material and a fitting
// collider. The mesh and material are made once per world and shared.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Serializer.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Cube = 3 };

// A "Cube": unit size, centred on the object, with a BoxCollider; a
// "Sphere": unit diameter, with a SphereCollider.
GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace engine

ENGINE_ENUM(engine::PrimitiveType, {"Sphere", int64_t(engine::PrimitiveType::Sphere)},
            {"Cube", int64_t(engine::PrimitiveType::Cube)})
