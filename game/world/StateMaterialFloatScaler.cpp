/*
 * Hooks an animator state's enter and exit to a single material change, with `stage` choosing
 * which of the two acts. Any stage other than 0 or 1 leaves the material untouched.
 */
#include "game/world/StateMaterialFloatScaler.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/framework/ShaderIds.h"

namespace game {

void StateMaterialFloatScaler::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (stage == kOnEnter) Scale(animator);
}

void StateMaterialFloatScaler::OnStateExit(Animator* animator, const AnimatorStateInfo&, int) {
    if (stage == kOnExit) Scale(animator);
}

// Each link of the lookup may be absent, from the tag to the material, and the call then changes
// nothing.
void StateMaterialFloatScaler::Scale(Animator* animator) const {
    if (!animator || !animator->gameObject()->CompareTag(kPlayerTag)) return;
    Transform* child = animator->transform()->Find(kChildName);
    Renderer* renderer = child ? child->GetComponent<Renderer>() : nullptr;
    Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    const int id = ShaderIds::Get(ShaderIds::StateScale);
    // The result builds on the current value: 2 with a factor of 1.5 becomes 3, then 4.5 next
    // time. Two states cancel out only if their factors are reciprocal, such as 2 and 0.5.
    material->SetFloat(id, material->GetFloat(id) * factor);
}

ENGINE_REGISTER(StateMaterialFloatScaler) {
    type.Field("stage", &StateMaterialFloatScaler::stage).Field("factor", &StateMaterialFloatScaler::factor);
}

}  // namespace game
