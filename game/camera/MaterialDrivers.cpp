/*
 * Writes game state into shader values by two routes. The wind driver collects its renderer's
 * shared materials in Start, and Apply pushes a strength and a signed strength into each of them.
 * The animator follows a jointed body every frame and swings one material value about the value it
 * found at start. Both reach their shader properties through ShaderIds by entry number.
 */
#include "game/camera/MaterialDrivers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/Camera.h"
#include "game/camera/StrengthRangeSource.h"
#include "game/framework/Exceptions.h"
#include "game/framework/ShaderIds.h"

namespace game {

namespace {

// Entry numbers passed to ShaderIds::Get; they have to agree with the entries defined there.
constexpr int kPulseEntry = 7;
constexpr int kWindStrengthEntry = 8;
constexpr int kWindSideEntry = 9;

}  // namespace

// The list is emptied first so that it stays empty without a renderer. Applying zero strength at
// once matters because the materials are shared and may still hold values set elsewhere.
void MaterialParameterDriver::Start() {
    materials.clear();
    if (auto* renderer = GetComponent<engine::Renderer>()) materials = renderer->sharedMaterials;
    Apply(Vector3::right(), 0.0f);
}

// With linear mappings of 0 to 15 onto 0 to 1, a strength of 7.5 gives 0.5 for both values, and a
// direction with negative x turns the second into -0.5.
void MaterialParameterDriver::Apply(Vector3 direction, float strength) {
    const float first = strengthToFirst.Map(strength);
    // The sign goes on the mapped value: a mapping whose input starts at 0
    // would clamp a negative strength to its output's start instead.
    const float second = engine::Mathf::Sign(direction.x) * strengthToSecond.Map(strength);
    for (const Ref<Material>& material : materials) {
        // A reference in the list may be empty, so each one is tested before use.
        if (!material) continue;
        material->SetFloat(ShaderIds::Get(kWindStrengthEntry), first);
        material->SetFloat(ShaderIds::Get(kWindSideEntry), second);
    }
}

// The renderer is demanded before anything is read, but the target is optional: without one only
// the pulse runs. Rest height and parent offset are taken from where the body stands now, so this
// has to happen before the body moves.
void MaterialFloatAnimator::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer)
        throw NullReferenceError("MaterialFloatAnimator " + gameObject()->HierarchyPath() + " needs a Renderer");
    // Read before the first pulse is written, so the swing stays centred on the material's initial
    // value.
    baseValue = renderer->material()->GetFloat(ShaderIds::Get(kPulseEntry));
    pulseRenderer = engine::Ref(renderer);
    follower = engine::Ref(transform()->parent());
    if (!target) return;
    Transform* body = target->transform();
    restHeight = body->localPosition().y;
    // Without a joint, jointLimit keeps the value it had.
    if (auto* joint = target->GetComponent<engine::ConfigurableJoint>()) jointLimit = joint->linearLimit().limit;
    if (follower) parentOffset = follower->position() - body->position();
}

void MaterialFloatAnimator::Update() {
    Transform* own = transform();
    if (target) {
        Transform* body = target->transform();
        if (follower) {
            Vector3 p = follower->position();
            // Only x follows the body; the parent keeps its own y and z.
            p.x = body->position().x + parentOffset.x;
            follower->set_position(p);
        }
        const Vector3 angles = own->localEulerAngles();
        // Only the turn about z is taken from the body; the visual's own x and y angles stay.
        own->set_localEulerAngles(Vector3(angles.x, angles.y, body->localEulerAngles().z));
        if (stretch != 0.0f) {
            Vector3 scale = own->localScale();
            // With stretch 0.25, rest height 2 and joint limit 0.5, a body at height 1.5 gives a y
            // scale of 0.75, at 2 it gives 1 and at 2.5 it gives 1.25.
            scale.y = Mapping::Map(true, body->localPosition().y, restHeight - jointLimit, restHeight + jointLimit,
                                   1.0f - stretch, 1.0f + stretch);
            own->set_localScale(scale);
        }
        // The local x is left alone because the parent already makes the sideways move. The height
        // is relative to the rest height, so a body at rest puts the visual at local y = 0.
        own->set_localPosition(Vector3(own->localPosition().x, (body->localPosition().y - restHeight) * heightFactor,
                                       depthMapping.Map(body->position().x)));
    }
    // PingPong runs from 0 to twice the amplitude, and taking the amplitude off centres it on 0.
    // With amplitude 10 and speed 1 the swing is -10 at time 0, 0 at 10 s, 10 at 20 s and back at
    // -10 at 40 s.
    if (pulseRenderer) {
        // A swing of zero size is no swing, not the engine's NaN.
        const float swing =
            pulseAmplitude > 0.0f
                ? engine::Mathf::PingPong(Time::time() * pulseSpeed, 2.0f * pulseAmplitude) - pulseAmplitude
                : 0.0f;
        pulseRenderer->material()->SetFloat(ShaderIds::Get(kPulseEntry), baseValue + swing);
    }
}

// Takes the first component on the main camera that offers a strength range and replaces only the
// input side of both mappings; their output ranges stay as set.
void MaterialParameterDriver::GetStrengthRange() {
    Camera* camera = Camera::main();
    if (!camera) return;
    for (Component* c : camera->gameObject()->GetComponents<Component>())
        if (const auto* source = dynamic_cast<const IStrengthRangeSource*>(c)) {
            const Vector2 range = source->StrengthRange();
            strengthToFirst.From = {range.x, range.y};
            strengthToSecond.From = {range.x, range.y};
            return;
        }
}

ENGINE_REGISTER(MaterialParameterDriver) {
    // The wind receiver that calls Apply sits on the same object too, but
    // in a layer this one cannot name.
    type.Require<engine::Renderer>()
        .Field("strengthToFirst", &MaterialParameterDriver::strengthToFirst)
        .Field("strengthToSecond", &MaterialParameterDriver::strengthToSecond)
        .Field("materials", &MaterialParameterDriver::materials)
        .RuntimeState()
        .Hidden()
        .Field("getStrengthRangeButton", &MaterialParameterDriver::getStrengthRangeButton)
        .Button("GetStrengthRange", "Get Strength Range")
        .Method("GetStrengthRange", &MaterialParameterDriver::GetStrengthRange);
}

ENGINE_REGISTER(MaterialFloatAnimator) {
    type.Field("target", &MaterialFloatAnimator::target)
        .Field("stretch", &MaterialFloatAnimator::stretch)
        .Field("heightFactor", &MaterialFloatAnimator::heightFactor)
        .Field("pulseAmplitude", &MaterialFloatAnimator::pulseAmplitude)
        .Field("pulseSpeed", &MaterialFloatAnimator::pulseSpeed)
        .Field("depthMapping", &MaterialFloatAnimator::depthMapping)
        .Field("jointLimit", &MaterialFloatAnimator::jointLimit)
        .RuntimeState()
        .Field("restHeight", &MaterialFloatAnimator::restHeight)
        .RuntimeState()
        .Field("baseValue", &MaterialFloatAnimator::baseValue)
        .RuntimeState()
        .Field("pulseRenderer", &MaterialFloatAnimator::pulseRenderer)
        .RuntimeState()
        .Field("follower", &MaterialFloatAnimator::follower)
        .RuntimeState()
        .Field("parentOffset", &MaterialFloatAnimator::parentOffset)
        .RuntimeState();
}

}  // namespace game
