#include "engine/render/ParticlePhysics.h"

namespace engine {

namespace {
Vector3 NoGravity() { return Vector3(); }

// Constant-initialised, so an answer given while other files' statics are
// made is never overwritten by this default.
constinit ParticlePhysics::GravityQuery gravityQuery = &NoGravity;
}  // namespace

void ParticlePhysics::AnswerGravity(GravityQuery query) { gravityQuery = query ? query : &NoGravity; }

Vector3 ParticlePhysics::gravity() { return gravityQuery(); }

}  // namespace engine
