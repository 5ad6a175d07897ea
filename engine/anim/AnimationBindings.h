// Which members a clip can animate. Through the registry: float, double, int
// and bool fields and properties, and the components of Vector2/3/4,
// Quaternion and Color members ("localPosition.x", "color.a"); a behaviour's
// "enabled" and a game object's "active" (component type "GameObject"). Ints
// round to nearest, bools are true above 0.5. Other modules teach it members
// the registry does not hold, such as material floats on renderers, with a
// resolver per member prefix.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class TypeInfo;

// One float a resolver exposes: read once when an animator binds (the value
// it returns to), written every frame the member is animated.
struct AnimatedFloat {
    std::function<float()> get;
    std::function<void(float)> set;
    explicit operator bool() const { return get && set; }
};

class AnimationBindings {
public:
    // Asked for members of `componentType` (or a subclass) whose name starts
    // with `prefix`, with the whole member name; an empty result means the
    // component has no such member.
    using Resolver = std::function<AnimatedFloat(Component& component, std::string_view member)>;
    static void RegisterResolver(const TypeInfo& componentType, std::string prefix, Resolver resolver);

    // Empty when a clip can animate `member` of `type`, else the reason it cannot.
    static std::string Check(const TypeInfo& type, std::string_view member);
};

}  // namespace engine
