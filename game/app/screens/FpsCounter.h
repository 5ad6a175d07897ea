// A frame-rate display on a UI Text: the frames over each 1 / updateRate
// seconds (or the last frame's rate), written into the text's authored
// format; what a window runs over carries into the next one. It measures
// real frame time, so pauses and slow motion show the rate the screen is
// drawn at; frames that took no time are not counted.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/framework/Common.h"

namespace game {

class FpsCounter : public MonoBehaviour {
    ENGINE_OBJECT(FpsCounter, MonoBehaviour)
public:
    // The number's own format before it fills the text's placeholder.
    static constexpr int kDecimals = 1;

    float updateRate = 4.0f;
    bool instantaneous = false;
    int frames = 0;
    float accumulated = 0.0f;
    float fps = 0.0f;
    Ref<Text> text;
    std::string format;

    void Start() override;
    void Update() override;

private:
    float carriedIn_ = 0.0f;
};

}  // namespace game
