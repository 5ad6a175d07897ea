// Throw-away spheres that mark a point while a feature is being debugged;
// each goes after its lifetime, and all of them can be cleared at once. The
// count of live markers is the world's.
#pragma once

#include <limits>

#include "game/framework/Common.h"

namespace game {

class DebugMarker : public MonoBehaviour {
    ENGINE_OBJECT(DebugMarker, MonoBehaviour)
public:
    float lifetime = std::numeric_limits<float>::infinity();

    static GameObject* Create(Vector3 position, float size, float lifetime = std::numeric_limits<float>::infinity());
    // Destroys the marker's object after that many seconds; never for +inf.
    void SetLifetime(float seconds);
    static void DestroyAll();
    static bool AnyAlive();
    static int liveCount();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
