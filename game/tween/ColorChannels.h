// Colour channels: a named Color member of the target (ColorChannel, with the
// other member channels), or a colour property of a material (the target's
// own, or its renderer's per-renderer instance).
#pragma once

#include <memory>
#include <string>

#include "game/tween/PropertyChannels.h"
#include "game/tween/TweenChannel.h"

namespace game {

using namespace engine;

// The colour property is named as the shader names it ("_Color").
class MaterialColorChannel : public ColorChannelBase {
public:
    MaterialColorChannel(std::string propertyName, bool relative, const Color& value);

    ChannelKind kind() const override { return ChannelKind::MaterialColor; }
    // A target without a material to animate is a broken contract: raises
    // std::invalid_argument.
    void Bind(Tween& owner) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    const std::string& propertyName() const { return propertyName_; }

private:
    std::string propertyName_;
    int propertyId_;
};

}  // namespace game
