/*
 * Works on the registry's type information rather than on C++ members, so only registered fields
 * and properties can be copied or bound.
 */
#include "game/framework/ComponentUtil.h"

#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

Object* ComponentUtil::CopyObjectMembers(Object* target, const Object* source) {
    if (!IsAlive(target) || !IsAlive(source)) throw NullReferenceError("CopyMembers needs a target and a source");
    const TypeInfo& type = target->GetType();
    // The members are read from source through the target's type, so a derived source fits a base
    // target, but not the reverse.
    if (!GameUtil::IsSameOrSubclass(&source->GetType(), &type)) return nullptr;
    SerializeContext plain;
    // Only property failures are caught below; a field that throws ends the copy, with earlier
    // fields already written.
    for (const FieldInfo& f : type.ownFields()) f.set(target, f.get(source, plain), plain);
    for (const PropertyInfo& p : type.ownProperties()) {
        if (!p.set || p.meta.deprecated) continue;
        try {
            p.set(target, p.get(source, plain), plain);
        } catch (const std::exception& e) {
            DebugLogger::LogWarning("cannot copy property " + p.name + ": " + e.what(), source);
        }
    }
    return target;
}

const PropertyInfo* ComponentUtil::FindTypedProperty(Object* object, std::string_view name,
                                                     const std::type_info& type) {
    if (!IsAlive(object)) throw NullReferenceError("a property accessor needs an object");
    const PropertyInfo* p = object->GetType().FindProperty(name);
    if (!p) {
        Debug::Log("no property named " + std::string(name));
        return nullptr;
    }
    // The match is exact, with no conversion: a float accessor on an int property throws.
    if (*p->cppType != type)
        throw InvalidCastError("property " + p->name + " is a " + p->valueType() + ", not the accessor's type");
    return p;
}

Object* ComponentUtil::RequireAlive(const Ref<Object>& target) {
    // Checked at each call, since an accessor can outlive its object.
    Object* o = target.get();
    if (!o) throw NullReferenceError("the object of a property accessor is gone");
    return o;
}

}  // namespace game
