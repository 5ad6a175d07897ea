// Raises onPointerInZone when a pointer goes down or up (as chosen) inside a
// rectangle given in fractions of the screen from its lower left corner.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/math/Rect.h"
#include "game/framework/Common.h"
#include "game/framework/PointerRecord.h"

namespace game {

class ScreenRectZone : public MonoBehaviour {
    ENGINE_OBJECT(ScreenRectZone, MonoBehaviour)
public:
    bool requireActiveInHierarchy = false;
    bool listenPointerDown = false;
    bool listenPointerUp = true;
    Event<> onPointerInZone;
    Rect normalizedRect;

    Rect pixelRect;

    void Start() override;
    void OnPointer(PointerRecord record);
};

}  // namespace game
