// What particle systems ask of the physics module, which lies above the
// renderer: the gravity particles fall by. Physics answers it for every
// program it is linked into; without physics nothing falls.
#pragma once

#include "engine/core/math/Vector3.h"

namespace engine {

class ParticlePhysics {
public:
    // The current world's gravity.
    using GravityQuery = Vector3 (*)();

    // Set once, while the program starts: it wires code together and holds
    // no world's state.
    static void AnswerGravity(GravityQuery query);
    static Vector3 gravity();
};

}  // namespace engine
