#include "game/tween/MemberAccess.h"

#include <string>

#include "engine/core/Debug.h"

namespace game {

namespace member_access {

const FieldInfo* FindField(const Object& target, std::string_view name) { return target.GetType().FindField(name); }

const PropertyInfo* FindProperty(const Object& target, std::string_view name) {
    return target.GetType().FindProperty(name);
}

void ReportMissing(const Object& target, std::string_view name, std::string_view what) {
    Debug::LogWarning("No " + std::string(what) + " member '" + std::string(name) + "' on " + target.GetType().name(),
                      &target);
}

void ThrowDestroyed(std::string_view name) {
    throw MissingTargetError("the object whose member '" + std::string(name) + "' is tweened has been destroyed");
}

}  // namespace member_access

}  // namespace game
