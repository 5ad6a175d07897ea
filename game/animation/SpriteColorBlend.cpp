/*
 * Follows the walker's position along its path and tints the sprite from it every frame. The
 * walker's spline event refreshes the crossing range and its midpoint, and Update uses those
 * stored values until the path changes again. Start saves the sprite's own colour before anything
 * tints it, because both the blend and the restore depend on it.
 */
#include "game/animation/SpriteColorBlend.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

// The walker is kept as a component reference and cast back on each use, so callers must handle
// null.
IPathWalker* SpriteColorBlend::Walker() const { return dynamic_cast<IPathWalker*>(walker_.get()); }

void SpriteColorBlend::Start() {
    if (!spriteRenderer) {
        if (Transform* child = transform()->Find(kSpriteChildName))
            spriteRenderer = Ref(child->GetComponent<engine::SpriteRenderer>());
    }
    if (!spriteRenderer) throw NullReferenceError(GameUtil::Describe(this) + ": no sprite to tint");
    ownColor = spriteRenderer->color;
    walker_ = Ref(dynamic_cast<Component*>(GetComponent<IPathWalker>()));
    IPathWalker* walker = Walker();
    if (!walker) throw NullReferenceError(GameUtil::Describe(this) + ": no walker on the object");
    walker->SplineChangedEvent().AddListener(Action<>(this, &SpriteColorBlend::OnSplineChanged));
    // The event reports later changes only, so the path the walker is already on is read here.
    OnSplineChanged();
}

void SpriteColorBlend::OnDestroy() {
    // The walker's event would otherwise keep a listener on a component that is gone.
    if (IPathWalker* walker = Walker())
        walker->SplineChangedEvent().RemoveListener(Action<>(this, &SpriteColorBlend::OnSplineChanged));
}

void SpriteColorBlend::OnSplineChanged() {
    IPathWalker* walker = Walker();
    const std::optional<Vector2> range = walker ? walker->GetEdgeFadeRange() : std::nullopt;
    // Without a fade range the sprite gets its own colour back; otherwise the last tint from the
    // previous path would remain.
    if (!range) {
        isActive = false;
        if (spriteRenderer) spriteRenderer->color = ownColor;
        return;
    }
    isActive = true;
    parameterRange = *range;
    // A range of 0.2 to 0.6 gives 0.2 + 0.4 * 0.5 = 0.4.
    midParameter = range->x + (range->y - range->x) * 0.5f;
}

void SpriteColorBlend::Update() {
    IPathWalker* walker = Walker();
    if (!isActive || !walker || !spriteRenderer) return;
    const float p = walker->GetPathParameter();
    // Each half of the range has its own blend. With the range 0.2 to 0.6, p = 0.2 shows
    // fadeColor, 0.3 is halfway to ownColor, 0.4 shows ownColor and 0.5 is halfway back.
    spriteRenderer->color =
        p < midParameter ? Color::Lerp(fadeColor, ownColor, Mathf::InverseLerp(parameterRange.x, midParameter, p))
                         : Color::Lerp(ownColor, fadeColor, Mathf::InverseLerp(midParameter, parameterRange.y, p));
}

ENGINE_REGISTER(SpriteColorBlend) {
    type.Field("spriteRenderer", &SpriteColorBlend::spriteRenderer)
        .Field("fadeColor", &SpriteColorBlend::fadeColor)
        .Field("ownColor", &SpriteColorBlend::ownColor)
        .RuntimeState()
        .Field("parameterRange", &SpriteColorBlend::parameterRange)
        .RuntimeState()
        .Field("midParameter", &SpriteColorBlend::midParameter)
        .RuntimeState()
        .Field("isActive", &SpriteColorBlend::isActive)
        .RuntimeState()
        .Method("OnSplineChanged", &SpriteColorBlend::OnSplineChanged);
}

}  // namespace game
