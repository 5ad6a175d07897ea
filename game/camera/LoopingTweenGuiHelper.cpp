/*
 * Builds an endless back-and-forth tween along a path at start and puts it into both pathTween and
 * the tween field the panel class works with.
 */
#include "game/camera/LoopingTweenGuiHelper.h"

#include <exception>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/PathChannels.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenPath.h"
#include "game/tween/TweenSettings.h"

namespace game {

void LoopingTweenGuiHelper::Start() {
    // Without a path target nothing is loaded and both tween fields keep what they had.
    if (!pathTarget) return;
    std::shared_ptr<TweenPath> path;
    try {
        // Only the construction of the path is guarded: when it throws, the method returns before
        // either tween field is set.
        path = std::make_shared<TweenPath>(std::string(kPathName));
    } catch (const std::exception& e) {
        DebugLogger::LogError("LoopingTweenGuiHelper: path " + std::string(kPathName) + ": " + e.what(), this);
        return;
    }
    TweenSettings settings;
    settings.AddPathPosition(path, true, PathLookMode::AtTarget, lookTarget.get())
        .SetIterations(-1, LoopMode::PingPong);
    pathTween = TweenManager::To(pathTarget.get(), kDuration, settings);
    tween = pathTween;
}

ENGINE_REGISTER(LoopingTweenGuiHelper) {
    type.Field("pathTarget", &LoopingTweenGuiHelper::pathTarget)
        .Field("lookTarget", &LoopingTweenGuiHelper::lookTarget);
}

}  // namespace game
