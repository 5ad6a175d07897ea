/*
 * Resolves a member name on a live object to an accessor, preferring a property with the needed
 * setter or getter and falling back to a field. Writable reports failure by returning an unbound
 * member, while Readable throws.
 */
#include "game/tween/MemberAccess.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"

namespace game {

namespace {

void ReportMissing(const Object& target, const std::string& name, const char* what) {
    Debug::LogWarning("No " + std::string(what) + " member '" + name + "' on " + target.GetType().name(), &target);
}

}  // namespace

TweenedMember TweenedMember::Writable(Object* target, const std::string& name) {
    if (!IsAlive(target)) return {};
    const TypeInfo& type = target->GetType();
    // A property without a setter does not end the search; a field of the same name can still
    // match.
    if (const PropertyInfo* p = type.FindProperty(name); p && p->set) return {MemberAccessor(*target, *p), name};
    if (const FieldInfo* f = type.FindField(name)) return {MemberAccessor(*target, *f), name};
    ReportMissing(*target, name, "writable");
    return {};
}

TweenedMember TweenedMember::Readable(Object* target, const std::string& name) {
    // Liveness comes first because the type lookup and the error message below both use the
    // object.
    if (!IsAlive(target)) ThrowDestroyed(name);
    const TypeInfo& type = target->GetType();
    if (const PropertyInfo* p = type.FindProperty(name); p && p->get) return {MemberAccessor(*target, *p), name};
    if (const FieldInfo* f = type.FindField(name)) return {MemberAccessor(*target, *f), name};
    ReportMissing(*target, name, "readable");
    throw std::invalid_argument("no readable member '" + name + "' on " + type.name());
}

void TweenedMember::ThrowDestroyed(const std::string& name) {
    throw MissingTargetError("the object whose member '" + name + "' is tweened has been destroyed");
}

}  // namespace game
