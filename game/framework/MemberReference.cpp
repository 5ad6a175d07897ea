/*
 * Turns a target object and a member name into a bound member, and tells which C++ type that
 * member yields or takes. BindByName looks the name up through FindMembers and hands the first hit
 * to Bind, which stores the member, its kind and its accessor. The typed references derive what
 * they can do from that kind together with GetValueType and GetSetType, so a new kind needs a case
 * in each.
 */
#include "game/framework/MemberReference.h"

#include "game/framework/GameUtil.h"

namespace game {

const std::string& Member::name() const {
    static const std::string none;
    if (field_) return field_->name;
    if (property_) return property_->name;
    if (method_) return method_->name;
    return none;
}

// memberName takes the registered name, so a field found by a former name is stored under its
// current one.
void MemberReference<void>::Bind(const Member& member, Object* boundTarget) {
    field_ = Field{member, Ref(boundTarget)};
    target = engine::Ref(boundTarget);
    memberName = member.name();
    memberKind_ = KindOf(member);
    // A method gets no accessor; the typed GetValue and SetValue take an empty one as the sign to
    // call the method.
    if (boundTarget && member.field())
        access_ = MemberAccessor(*boundTarget, *member.field());
    else if (boundTarget && member.property())
        access_ = MemberAccessor(*boundTarget, *member.property());
    else
        access_ = {};
}

void MemberReference<void>::BindByName(Object* boundTarget, std::string_view name) {
    // Cleared before the lookup, so a failed bind neither retries nor warns again on each later
    // use.
    dirty_ = false;
    // Bind rewrites memberName, which the name may point into.
    std::string wanted(name);
    if (!IsAlive(boundTarget) || wanted.empty()) {
        Bind({}, nullptr);
        return;
    }
    std::vector<Member> found = FindMembers(boundTarget, wanted);
    // A name shared by a field and a method binds the field, since FindMembers puts fields first.
    Bind(found.empty() ? Member{} : found.front(), boundTarget);
    if (field_.member) return;
    Debug::LogWarning("no member '" + wanted + "' to bind on " + GameUtil::DescribeObject(boundTarget), boundTarget);
}

int MemberReference<void>::KindOf(const Member& member) {
    if (member.field()) return kField;
    if (member.property()) return kProperty;
    if (member.method()) return kMethod;
    return kNone;
}

std::vector<Member> MemberReference<void>::FindMembers(const Object* target, std::string_view name) {
    std::vector<Member> out;
    if (!IsAlive(target)) return out;
    const TypeInfo& type = target->GetType();
    if (!name.empty()) {
        if (const FieldInfo* f = type.FindField(name)) out.emplace_back(f);
        if (const PropertyInfo* p = type.FindProperty(name)) out.emplace_back(p);
        if (const MethodInfo* m = type.FindMethod(name)) out.emplace_back(m);
        return out;
    }
    for (const FieldInfo* f : type.fields()) out.emplace_back(f);
    // Walks from the type up to its root, so a derived type's properties and methods come before
    // its base's.
    for (const TypeInfo* t = &type; t; t = t->base()) {
        for (const PropertyInfo& p : t->ownProperties()) out.emplace_back(&p);
        for (const MethodInfo& m : t->ownMethods()) out.emplace_back(&m);
    }
    return out;
}

MemberType MemberReference<void>::GetValueType(int kind, const Member& member) {
    switch (kind) {
        case kField:
            if (const FieldInfo* f = member.field()) return {f->cppType, f->isEvent()};
            break;
        case kProperty:
            // Without a getter the result is void, which leaves the property no capabilities, even
            // if it has a setter.
            if (const PropertyInfo* p = member.property(); p && p->get) return {p->cppType};
            break;
        case kMethod:
            if (const MethodInfo* m = member.method()) return {m->returnCppType};
            break;
        default:
            break;
    }
    return {};
}

MemberType MemberReference<void>::GetSetType(int kind, const Member& member) {
    switch (kind) {
        case kField:
            if (const FieldInfo* f = member.field()) return {f->cppType, f->isEvent()};
            break;
        case kProperty:
            if (const PropertyInfo* p = member.property(); p && p->set) return {p->cppType};
            break;
        case kMethod:
            // Arity 1 gives the parameter's type; arity 0 or 2 gives void, so such a method cannot
            // be written.
            if (const MethodInfo* m = member.method(); m && m->arity == 1) return {m->parameterCppType};
            break;
        default:
            break;
    }
    return {};
}

std::string MemberReference<void>::ToString() const {
    if (!field_.member || !target) return "(unbound member reference)";
    return GameUtil::DescribeObject(target.get()) + "." + field_.member.name();
}

}  // namespace game
