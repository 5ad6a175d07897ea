// Reaches a member of a scene object through a dotted path of registered
// member names ("renderer.sharedMaterial", "m_LocalPosition.x",
// "points[2].y"), looked up without regard to case and with the field prefix
// optional. A path through plain values (a vector, a record, a list) writes
// the changed value back up to the object that holds it, so that setting a
// position's x moves the transform.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Members.h"
#include "engine/core/Value.h"
#include "game/framework/Common.h"

namespace game {

// A game object's active state as a member a path can name.
class GameObjectActiveProxy {
public:
    explicit GameObjectActiveProxy(GameObject* gameObject) : gameObject_(gameObject) {}
    bool active() const { return gameObject_->activeSelf(); }
    void set_active(bool value) const { gameObject_->SetActive(value); }

private:
    GameObject* gameObject_;
};

struct PathStep {
    enum class Kind { Field, Property, ValuePart, ActiveState };

    Kind kind = Kind::Field;
    // The member's registered name (for a value part, its key).
    std::string member;
    const engine::FieldInfo* field = nullptr;
    const engine::PropertyInfo* property = nullptr;
    // The list element the step takes; none for the member itself.
    std::optional<size_t> index;
    // For a part of a vector, colour or quaternion ("x", "a"): its position.
    std::optional<size_t> part;
    // What the member was last read from: an object, or a plain value.
    Ref<Object> ownerObject;
    Value ownerValue;
    // The member's declared type, as the registry names it ("Vector3").
    std::string memberType;
};

class MemberPathResolver {
public:
    // Removed from paths before they are split: the list marker of
    // serialised paths ("points.Array.data[2]" is "points[2]").
    static constexpr const char* kRemovedText = ".Array.data";
    static constexpr const char* kFieldPrefix = "m_";

    MemberPathResolver() = default;
    // Parses the path against the target. A failure is written to the log
    // once, with the target as context, and leaves the resolver invalid.
    MemberPathResolver(Object* target, std::string path);

    bool valid() const { return steps_.has_value(); }
    const std::vector<PathStep>& steps() const { return *steps_; }
    Object* target() const { return target_.get(); }
    const std::string& path() const { return path_; }

    // Both throw std::runtime_error when the path no longer leads anywhere
    // (a missing object, an index beyond its list).
    Value GetValue();
    void SetValue(const Value& value);

private:
    struct Node {
        Object* object = nullptr;
        Value value;
        // The value's declared type.
        std::string type;
    };
    Node StartNode() const;
    static PathStep Resolve(const Node& node, const std::string& name, std::optional<size_t> index);
    static Value Read(PathStep& step, const Node& node);
    static Node Next(const PathStep& step, const Value& read);
    static void Write(PathStep& step, const Value& value);

    Ref<Object> target_;
    std::string path_;
    std::optional<std::vector<PathStep>> steps_;
};

}  // namespace game
