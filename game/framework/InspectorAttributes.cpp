/*
 * Turns either kind of button metadata into one attribute; an engine height loses its fraction on
 * the way, so 20.5f becomes 20.
 */
#include "game/framework/InspectorAttributes.h"

namespace game {

std::optional<InspectorButtonAttribute> InspectorButtonAttribute::Of(const engine::MemberMeta& meta) {
    if (const auto* attribute = meta.Attribute<InspectorButtonAttribute>()) return *attribute;
    if (!meta.button) return std::nullopt;
    const engine::InspectorButton& b = *meta.button;
    return InspectorButtonAttribute(b.method, b.label.empty() ? b.method : b.label, int(b.height));
}

}  // namespace game
