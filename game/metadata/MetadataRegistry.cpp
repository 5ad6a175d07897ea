/*
 * Turns registration data into the plain records an inspector draws from, and answers its
 * questions about adding, removing and pressing. Component and member lookups go to the type
 * registry and also to the separate marks registry, which can answer for a name the type registry
 * doesn't hold. Field records are built afresh on each call, walking from the base type down. The
 * one state kept is the set of missing button methods already logged, held by the current world.
 */
#include "game/metadata/MetadataRegistry.h"

#include <algorithm>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeMarks.h"
#include "engine/core/World.h"
#include "game/app/screens/InspectorMarkerAttribute.h"
#include "game/framework/InspectorAttributes.h"

namespace game {

namespace {

// Touches just these three fields, so the menu path, requirements and deprecation already in `out`
// survive.
void ApplyMarks(const engine::TypeMarks& marks, ComponentMetadata& out) {
    out.flagsEnum = marks.flagsEnum;
    out.indexerName = marks.indexerName;
    out.extensionClass = marks.extensionClass;
}

// The braces fill MemberMetadata by position, so this order must match the order of its fields.
MemberMetadata FromMeta(const engine::MemberMeta& meta) {
    return {meta.buildSymbols, meta.deprecationMessage, meta.deprecated};
}

// The buttons of the world that named a method their component lacks.
struct MissingButtonMethods {
    // Keyed by the type and not the instance: a hundred components of one type with the same bad
    // button log once.
    std::set<std::pair<const engine::TypeInfo*, std::string>, std::less<>> logged;
};

// `declaring` is the type whose own fields are being walked, which for an inherited field is the
// base.
FieldMetadata FromField(const engine::FieldInfo& field, const engine::TypeInfo& declaring) {
    const engine::MemberMeta& meta = field.meta;
    FieldMetadata out;
    out.name = field.name;
    out.declaringType = &declaring;
    out.header = meta.header;
    out.space = meta.space;
    out.tooltip = meta.tooltip;
    out.range = meta.range;
    if (const auto* r = meta.Attribute<ConditionalRangeAttribute>()) {
        // The whole-number bounds count only when the float pair is degenerate and they are not:
        // 0..0 with 1..5 gives an integer slider from 1 to 5, while 0..1 stays a float range
        // whatever the integers say. Either result replaces the plain range set above.
        out.intRange = r->min == r->max && r->intMin != r->intMax;
        out.range = out.intRange ? std::pair{float(r->intMin), float(r->intMax)} : std::pair{r->min, r->max};
    }
    if (const auto* l = meta.Attribute<FloatLimitsAttribute>()) out.floatLimits = std::pair{l->min, l->max};
    out.marker = meta.Attribute<InspectorMarkerAttribute>() != nullptr;
    out.serialized = meta.serialized;
    out.hidden = meta.hidden;
    out.formerNames = field.formerNames;
    if (auto button = InspectorButtonAttribute::Of(meta)) out.button = button->ToEngine();
    out.deprecated = meta.deprecated;
    out.deprecationMessage = meta.deprecationMessage;
    out.runtimeState = field.runtimeState;
    // Stays null unless the value type is registered and is a record, so a caller can test the
    // pointer before descending into nested fields.
    if (field.valueType)
        if (const engine::TypeInfo* t = engine::TypeRegistry::Find(field.valueType()); t && t->isRecord())
            out.recordType = t;
    return out;
}

}  // namespace

ComponentMetadata MetadataRegistry::GetComponentMetadata(const engine::TypeInfo& type) {
    ComponentMetadata out;
    const engine::MemberMeta& meta = type.meta();
    out.menuPath = meta.menuPath;
    out.requiredComponents = type.allRequiredComponents();
    out.executeInEditMode = type.executeInEditMode();
    out.deprecated = meta.deprecated;
    out.deprecationMessage = meta.deprecationMessage;
    // Marks are looked up by name and laid over the type's own metadata.
    if (const engine::TypeMarks* marks = engine::TypeMarksRegistry::Find(type.name())) ApplyMarks(*marks, out);
    return out;
}

// A registered type takes the full path above; any other name can still yield its marks, with the
// remaining fields at their defaults.
ComponentMetadata MetadataRegistry::GetComponentMetadata(std::string_view typeName) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName)) return GetComponentMetadata(*type);
    ComponentMetadata out;
    if (const engine::TypeMarks* marks = engine::TypeMarksRegistry::Find(typeName)) ApplyMarks(*marks, out);
    return out;
}

std::vector<FieldMetadata> MetadataRegistry::GetFieldMetadata(const engine::TypeInfo& type) {
    // The recursion ends at a type without a base. Nothing is merged: a name declared in both base
    // and subclass appears twice, told apart by declaringType.
    std::vector<FieldMetadata> out = type.base() ? GetFieldMetadata(*type.base()) : std::vector<FieldMetadata>{};
    for (const engine::FieldInfo& f : type.ownFields()) out.push_back(FromField(f, type));
    return out;
}

MemberMetadata MetadataRegistry::GetMemberMetadata(std::string_view typeName, std::string_view memberName) {
    // Methods are tried before properties, and the first match ends the search even if its
    // metadata is empty. A registered type lacking the member still falls through to the marks.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName)) {
        if (const engine::MethodInfo* m = type->FindMethod(memberName)) return FromMeta(m->meta);
        if (const engine::PropertyInfo* p = type->FindProperty(memberName)) return FromMeta(p->meta);
    }
    if (const engine::TypeMarks* marks = engine::TypeMarksRegistry::Find(typeName)) {
        auto it = marks->members.find(memberName);
        if (it != marks->members.end()) return FromMeta(it->second);
    }
    return {};
}

std::vector<MenuEntry> MetadataRegistry::AddComponentMenu() {
    std::vector<MenuEntry> out;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (type->isRecord() || type->IsAbstract() || !type->IsSubclassOf(engine::Component::StaticType())) continue;
        const std::optional<std::string>& path = type->meta().menuPath;
        // A missing path and an empty one differ: the first lists the type under its name, the
        // second hides it.
        if (path && path->empty()) continue;
        out.push_back({path ? *path : type->name(), type});
    }
    // Plain string order, so capitals sort before small letters; entries with equal paths come in
    // no set order.
    std::sort(out.begin(), out.end(), [](const MenuEntry& a, const MenuEntry& b) { return a.path < b.path; });
    return out;
}

// For example, EndRayIntersector requires Spline: with one Spline on the object, asking about that
// Spline returns the intersector; with a second Spline that is staying, it returns null.
const engine::Component* MetadataRegistry::RequiredBy(const engine::Component& component) {
    const engine::GameObject* go = component.gameObject();
    if (!go) return nullptr;
    // Components already on their way out neither need nor stand in for one.
    auto staying = [&](const engine::Component* c) { return c != &component && !c->IsDestroying(); };
    for (const auto& other : go->components()) {
        if (!staying(other.get())) continue;
        for (const engine::TypeInfo* required : other->GetType().allRequiredComponents()) {
            if (!component.GetType().IsSubclassOf(*required)) continue;
            const bool another = std::any_of(go->components().begin(), go->components().end(), [&](const auto& c) {
                return staying(c.get()) && c->GetType().IsSubclassOf(*required);
            });
            if (!another) return other.get();
        }
    }
    return nullptr;
}

bool MetadataRegistry::PressButton(engine::Object& component, std::string_view method) {
    const engine::TypeInfo& type = component.GetType();
    // The 0 asks for the overload without parameters, since Invoke below passes none.
    const engine::MethodInfo* m = type.FindMethod(method, 0);
    if (!m) {
        auto& logged = engine::World::current().Module<MissingButtonMethods>().logged;
        // The insertion reports true only the first time, so the lookup and the record of having
        // logged are one step.
        if (logged.emplace(&type, std::string(method)).second)
            engine::Debug::LogWarning(type.name() + " has no method '" + std::string(method) + "' for its button",
                                      &component);
        return false;
    }
    // The call runs inside the world's Guard, under the component and method name. The true
    // returned below means the method was found and handed over, not that it succeeded.
    engine::World::current().Guard(&component, m->name.c_str(), [&] { m->Invoke(component); });
    return true;
}

}  // namespace game
