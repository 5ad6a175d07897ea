/*
 * Animates a colour property of a material. Bind refuses an owner that supplies no material,
 * CaptureStart records the colour the property holds, and Apply writes the colour for the elapsed
 * time back through the same property id.
 */
#include "game/tween/ColorChannels.h"

#include <stdexcept>

#include "engine/render/Shader.h"
#include "game/tween/Tween.h"

namespace game {

// The id is looked up from the member because the parameter has been moved from by then; this
// relies on propertyName_ being declared before propertyId_.
MaterialColorChannel::MaterialColorChannel(std::string propertyName, bool relative, const Color& value)
    : ColorChannelBase(relative, value),
      propertyName_(std::move(propertyName)),
      propertyId_(Shader::PropertyToID(propertyName_)) {}

void MaterialColorChannel::Bind(Tween& owner) {
    // The base goes first, since the check below reads material_, which this class never sets.
    ColorChannelBase::Bind(owner);
    if (!material_)
        throw std::invalid_argument("a material colour tween on " + owner.targetTypeName() +
                                    " needs a material, or a Renderer with one");
}

void MaterialColorChannel::CaptureStart() { CaptureFrom(Live(material_, "material").GetColor(propertyId_)); }

void MaterialColorChannel::Apply(float elapsed) { Live(material_, "material").SetColor(propertyId_, ValueAt(elapsed)); }

}  // namespace game
