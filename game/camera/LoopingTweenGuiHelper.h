// The tween panel over an endless ping-pong move along a path from the
// content's node files, its target turned towards a look target.
#pragma once

#include <memory>
#include <string_view>

#include "game/framework/Common.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenDemoGUI.h"

namespace game {

class LoopingTweenGuiHelper : public TweenDemoGUI {
    ENGINE_OBJECT(LoopingTweenGuiHelper, TweenDemoGUI)
public:
    // The node file of the path.
    static constexpr std::string_view kPathName = "looping-path.nodes";
    static constexpr float kDuration = 4.0f;

    Ref<Transform> pathTarget;
    Ref<Transform> lookTarget;
    std::shared_ptr<Tween> pathTween;

    // A path that cannot be read is logged with its name; the panel then
    // stays empty.
    void Start() override;
};

}  // namespace game
