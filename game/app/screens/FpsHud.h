// A frame-rate display on a legacy GUIText: the mean rate over each interval,
// red below 10 frames a second, yellow below 20, green above. Like
// FpsCounter it measures real frame time and skips frames that took none.
#pragma once

#include "engine/ui/GUIText.h"
#include "game/framework/Common.h"

namespace game {

class FpsHud : public MonoBehaviour {
    ENGINE_OBJECT(FpsHud, MonoBehaviour)
public:
    static constexpr const char* kFormat = "{0} FPS";
    static constexpr int kDecimals = 2;
    static constexpr const char* kMissingText = "FpsHud needs a GUIText on its object";

    float interval = 0.5f;
    float accumulated = 0.0f;
    int frames = 0;
    float timeLeft = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<GUIText> guiText_;
};

}  // namespace game
