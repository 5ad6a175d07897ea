// Which members a clip can animate. Through the registry: float, double, int
// and bool fields and properties, and the components of Vector2/3/4,
// Quaternion and Color members ("localPosition.x", "color.a"); a behaviour's
// "enabled" and a game object's "active" (component type "GameObject"). Ints
// round to nearest, bools are true above 0.5. Members the registry holds no
// field for, such as material floats on renderers, are the float members a
// type registers by prefix (TypeBuilder::FloatMembers).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TypeInfo;

class AnimationBindings {
public:
    // Empty when a clip can animate `member` of `type`, else the reason it cannot.
    static std::string Check(const TypeInfo& type, std::string_view member);
};

}  // namespace engine
