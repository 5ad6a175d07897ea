// The tween of one target object: the shared time model plus a start delay, a
// from flag, an ease kind and the channels that write the target's properties
// for the current iteration time.
//
// A destroyed target (with TweenManager::validateTargets on) ends the tween at
// its next update, before any channel touches it: a warning is logged, the
// tween is destroyed (channels dropped, target none) and its finished callback
// runs once, so that a caller releasing a lock there is never left holding
// it. The callback sees target() as null; callbacks bound to an object that
// died with the target are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TweenBase.h"

namespace game {

using namespace engine;

class TweenSettings;

class Tween : public TweenBase {
public:
    // A missing target raises std::invalid_argument. A finished callback given
    // here replaces the one of the settings. Channels the settings already gave
    // to another tween are copied.
    Tween(Object* target, float duration, const TweenSettings& settings, TweenCallback onFinished = {});

    // Left out, with a message in the engine log, when the channel does not
    // accept the target or equals one already held.
    void AddChannel(std::shared_ptr<TweenChannel> channel);
    // Gives every channel the equation of the kind.
    void SetEaseKind(EaseKind kind);
    void ClearChannels() { channels_.clear(); }

    Object* target() const { return target_.get(); }
    void set_target(Object* value) { target_ = Ref(value); }
    float delay() const { return delay_; }
    void set_delay(float value) { delay_ = value; }
    bool isFrom() const { return isFrom_; }
    void set_isFrom(bool value) { isFrom_ = value; }
    EaseKind easeKind() const { return easeKind_; }
    float delayElapsed() const { return delayElapsed_; }
    bool isDelayDone() const { return isDelayDone_; }
    const std::string& targetTypeName() const { return targetTypeName_; }
    const std::vector<std::shared_ptr<TweenChannel>>& channels() const { return channels_; }

    bool IsValid() const override { return static_cast<bool>(target_); }
    bool ContainsChannel(const TweenChannel& channel) const override;
    bool RemoveChannel(const TweenChannel& channel) override;
    std::vector<std::shared_ptr<TweenChannel>> AllChannels() const override { return channels_; }

    // The base step, then every channel captures its start values (again at
    // every update while events are off).
    void RaiseInitialised() override;
    bool Update(float dt) override;
    // Without skipping, the part of the time that falls into the delay is
    // counted as delay.
    void Seek(float time, bool skipDelay) override;
    void Finish() override;
    void Destroy() override;

    float StartDelay() const override { return delay_; }
    float DelaySpent() const override;

private:
    // True when the target check ended the tween.
    bool EndIfTargetDestroyed();

    Ref<Object> target_;
    float delay_ = 0;
    float delayElapsed_ = 0;
    bool isDelayDone_ = false;
    bool isFrom_ = false;
    std::vector<std::shared_ptr<TweenChannel>> channels_;
    std::string targetTypeName_;
    EaseKind easeKind_ = EaseKind::Linear;
};

}  // namespace game
