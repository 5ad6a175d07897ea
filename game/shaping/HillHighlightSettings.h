// The look of a highlighted hill, kept on the game controller's object: the
// colours of the normal and the highlighted hill and how long a highlight
// takes to fade in or out.
#pragma once

#include "game/framework/Common.h"

namespace game {

class HillHighlightSettings : public MonoBehaviour {
    ENGINE_OBJECT(HillHighlightSettings, MonoBehaviour)
public:
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightColor{1.0f, 0.9f, 0.6f, 1.0f};
    // Seconds of scaled time.
    float fadeDuration = 0.25f;
};

}  // namespace game
