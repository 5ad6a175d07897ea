/*
 * Converts a rectangle of screen fractions to pixels once at start, then hooks one handler to the
 * pointer manager's down event, up event or both. Each pointer record that arrives passes an
 * activity check and then the pixel rectangle before the event is raised. The listen flags are
 * read only in Start, so they must be set before it runs.
 */
#include "game/world/ScreenRectZone.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void ScreenRectZone::Start() {
    // On a 1920 pixel wide camera, an x of 0.25 and a width of 0.5 give a rectangle from 480 to
    // 1440. Without a main camera pixelRect keeps the value it had.
    if (Camera* camera = Camera::main()) {
        const float w = float(camera->pixelWidth());
        const float h = float(camera->pixelHeight());
        pixelRect =
            Rect(normalizedRect.x * w, normalizedRect.y * h, normalizedRect.width * w, normalizedRect.height * h);
    }
    PointerInputManager* manager = PointerInputManager::Instance();
    if (!manager) return;
    if (listenPointerDown) manager->PointerDown += Action<PointerRecord>(this, &ScreenRectZone::OnPointer);
    if (listenPointerUp) manager->PointerUp += Action<PointerRecord>(this, &ScreenRectZone::OnPointer);
}

void ScreenRectZone::OnPointer(PointerRecord record) {
    // With the flag set the whole parent chain must be active too; otherwise the component's own
    // enabled flag is enough, even on an inactive object.
    if (requireActiveInHierarchy ? !isActiveAndEnabled() : !enabled()) return;
    if (!pixelRect.Contains(record.Position)) return;
    DebugLogger::Log("pointer in zone: " + GameUtil::Describe(this), this);
    onPointerInZone.Invoke();
}

ENGINE_REGISTER(ScreenRectZone) {
    type.Field("requireActiveInHierarchy", &ScreenRectZone::requireActiveInHierarchy)
        .Field("listenPointerDown", &ScreenRectZone::listenPointerDown)
        .Field("listenPointerUp", &ScreenRectZone::listenPointerUp)
        .Field("onPointerInZone", &ScreenRectZone::onPointerInZone)
        .Field("normalizedRect", &ScreenRectZone::normalizedRect)
        .Tooltip("the valid rectangles in percent of screen space from bottom left corner")
        .Field("pixelRect", &ScreenRectZone::pixelRect)
        .RuntimeState();
}

}  // namespace game
