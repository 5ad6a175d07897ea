#include "game/audio/SoundRangeGizmo.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/framework/GameUtil.h"

namespace game {

// Moving the object sets the 3-D distance its sound is heard from, in every
// build, not only where the overlay is drawn.
void SoundRangeGizmo::Start() {
    source = Ref(gameObject()->GetComponent<AudioSource>());
    zOffset = kSoundDepth - transform()->position().z;
    SnapToDepth();
}

void SoundRangeGizmo::SnapToDepth() { GameUtil::SetPositionZ(transform(), kSoundDepth); }

Vector3 SoundRangeGizmo::OriginalPosition() const {
    Vector3 p = transform()->position();
    p.z -= zOffset;
    return p;
}

float SoundRangeGizmo::RangeRadius() const {
    const float maxDistance = source ? source->maxDistance() : 0.0f;
    const float d = std::abs(kListenerDepth - kSoundDepth);
    return std::sqrt(maxDistance * maxDistance - d * d);
}

void SoundRangeGizmo::OnDrawGizmos() { DrawCircle(); }

// Drawn in the world at the object's original depth, where the screen scale
// of the engine's pixel version equals one world unit per unit of radius; an
// object on the world's z axis has no scale there and draws nothing, as does
// a range that does not reach the listener.
void SoundRangeGizmo::DrawCircle() const {
    const Vector3 c = OriginalPosition();
    const float r = RangeRadius();
    if (!(r >= 0.0f) || (c.x == 0.0f && c.y == 0.0f)) return;
    Gizmos::set_color(Color(0, 1, 0, 1));
    Vector3 p = c;
    for (int i = 0; i <= 30; ++i) {
        const float a = float(i) * 12.0f * Mathf::Deg2Rad;
        const Vector3 next = c + Vector3(std::cos(a), std::sin(a), 0) * r;
        Gizmos::DrawLine(p, next);
        p = next;
    }
}

ENGINE_REGISTER(SoundRangeGizmo) {
    type.Require<AudioSource>()
        .Field("source", &SoundRangeGizmo::source)
        .RuntimeState()
        .Field("zOffset", &SoundRangeGizmo::zOffset)
        .RuntimeState()
        .Method("DrawCircle", &SoundRangeGizmo::DrawCircle)
        .Method("SnapToDepth", &SoundRangeGizmo::SnapToDepth);
}

}  // namespace game
