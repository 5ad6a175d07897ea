/*
 * Builds each shake as a chain of position tweens on the main camera and plays it as one sequence.
 * Awake finds the camera and ties Shake to the trigger, and the sequence is kept so that the next
 * shake can destroy it.
 */
#include "game/camera/CameraShake.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

void CameraShake::Awake() {
    shakeCamera = engine::Ref(Camera::main());
    trigger.SetListener(Action<>(this, &CameraShake::Shake));
}

void CameraShake::Shake() {
    if (!isActiveAndEnabled() || !shakeCamera) return;
    // Destroyed before the origin is read, so the old tweens do not go on moving the camera
    // against the new ones.
    if (sequence) sequence->Destroy();
    Transform* moved = shakeCamera->transform();
    const Vector3 origin = moved->position();
    // Random values lie in 0..1: every swing leans into the first quadrant
    // or its opposite.
    const Vector3 direction = Vector3(engine::Random::value(), engine::Random::value(), 0.0f).normalized();
    float swing = amplitude;
    float sign = 1.0f;
    sequence = TweenSequence::Create();
    // With the defaults the offsets are 1, -5/6, 4/6, -3/6, 2/6 and -1/6, lasting 0.04 to 0.09
    // seconds, and the way back takes 0.1. With steps at 0 the loop and its divisions are skipped.
    for (int i = 0; i < steps; ++i) {
        const float duration = engine::Mathf::Lerp(stepDurations.x, stepDurations.y, float(i) / float(steps));
        TweenSettings settings;
        settings.AddPosition(false, origin + direction * swing * sign).SetEaseKind(EaseKind::Linear);
        sequence->Append(TweenManager::To(moved, duration, settings));
        sign = -sign;
        swing -= amplitude / float(steps);
    }
    TweenSettings back;
    back.AddPosition(false, origin).SetEaseKind(EaseKind::Linear);
    sequence->Append(TweenManager::To(moved, stepDurations.y, back));
    sequence->Play();
}

ENGINE_REGISTER(CameraShake) {
    type.Field("amplitude", &CameraShake::amplitude)
        .Field("stepDurations", &CameraShake::stepDurations)
        .Field("steps", &CameraShake::steps)
        .Field("trigger", &CameraShake::trigger)
        .Field("shakeCamera", &CameraShake::shakeCamera)
        .RuntimeState()
        .Method("Shake", &CameraShake::Shake);
}

}  // namespace game
