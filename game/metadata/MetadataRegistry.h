// What an inspector knows of each type of the game: where it sits in the
// add-component menu, which components it needs, and how each field is drawn
// (header, gap, tooltip, slider, button). Built from the registration blocks
// beside the types; read-only once registration has run, queried from the
// main thread only. The game itself never reads it in play.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Members.h"
#include "engine/core/TypeInfo.h"

namespace game {

struct ComponentMetadata {
    // No path: listed under the type's name; an empty path: not listed.
    std::optional<std::string> menuPath;
    // Its bases' requirements first, then its own.
    std::vector<const engine::TypeInfo*> requiredComponents;
    bool executeInEditMode = false;
    std::string deprecationMessage;
    bool deprecated = false;
    // Marks of types that are not components.
    bool flagsEnum = false;
    std::string indexerName;
    bool extensionClass = false;
};

struct FieldMetadata {
    std::string name;
    // The type that declares the field (a base for inherited ones).
    const engine::TypeInfo* declaringType = nullptr;
    std::string header;
    // 0 for no gap.
    float space = 0;
    std::string tooltip;
    std::optional<std::pair<float, float>> range;
    bool intRange = false;
    std::optional<std::pair<float, float>> floatLimits;
    bool marker = false;
    bool serialized = false;
    bool hidden = false;
    std::vector<std::string> formerNames;
    std::optional<engine::InspectorButton> button;
    bool deprecated = false;
    std::string deprecationMessage;
    // Written by the component while it runs: neither saved nor drawn.
    bool runtimeState = false;
    // The field's own record type, when it is a nested record drawn with its
    // own fields' metadata.
    const engine::TypeInfo* recordType = nullptr;
};

struct MemberMetadata {
    std::vector<std::string> buildSymbols;
    std::string deprecationMessage;
    bool deprecated = false;
};

// One place of the add-component menu.
struct MenuEntry {
    std::string path;
    const engine::TypeInfo* type = nullptr;
};

class MetadataRegistry {
public:
    // An empty record for types without metadata or not registered at all.
    static ComponentMetadata GetComponentMetadata(const engine::TypeInfo& type);
    static ComponentMetadata GetComponentMetadata(std::string_view typeName);
    // Inherited fields first, then the type's own, in declaration order.
    static std::vector<FieldMetadata> GetFieldMetadata(const engine::TypeInfo& type);
    // A method or property of a registered type, or a static member of a
    // marked type; empty when it carries none.
    static MemberMetadata GetMemberMetadata(std::string_view typeName, std::string_view memberName);

    // Every component type that can be added, by its menu path (its name
    // when it has none), sorted by path; an empty path leaves the type out.
    static std::vector<MenuEntry> AddComponentMenu();

    // The editor's rule for taking a component off its object: the
    // component that needs it to stay, one whose type requires a type that
    // `component` is (a subclass counts) while no other component of the
    // object is of that type; none when it may go.
    static const engine::Component* RequiredBy(const engine::Component& component);

    // What pressing an inspector button does: calls the parameterless method
    // of that name on the component. A component without one is left as it
    // is, logged once per type and name in the current world; returns whether
    // a method was called.
    static bool PressButton(engine::Object& component, std::string_view method);
};

}  // namespace game
