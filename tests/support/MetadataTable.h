// Expected inspector metadata, one row per fact, checked against the
// registry. Each subsystem's test defines its table; the registry walk
// checks that every registered text appears in one of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "game/metadata/MetadataRegistry.h"

namespace testing_support {

enum class Meta {
    // Field rows: `text` is the tooltip, header, button method, former name
    // or deprecation message; `a`, `b` the range, limits or space.
    Tooltip,
    Header,
    Space,
    Range,
    IntRange,
    FloatLimits,
    Marker,
    Button,  // text: method; label: the button's label
    FormerName,
    Hidden,
    Serialized,
    Deprecated,
    // Type rows (`field` empty): the menu path, one required type by name (in
    // order, one row each), edit-mode execution, a deprecation message.
    MenuPath,
    Requires,
    ExecuteInEditMode,
    TypeDeprecated,
};

struct MetadataRow {
    const char* type;
    const char* field;
    Meta kind;
    std::string text = {};
    float a = 0;
    float b = 0;
    std::string label = {};
};

inline const engine::TypeInfo* RegisteredType(const char* name) {
    const engine::TypeInfo* t = engine::TypeRegistry::Find(name);
    EXPECT_NE(t, nullptr) << name << " is not registered";
    return t;
}

inline std::optional<game::FieldMetadata> FieldMetadataOf(const engine::TypeInfo& type, const std::string& field) {
    for (auto& f : game::MetadataRegistry::GetFieldMetadata(type))
        if (f.name == field) return f;
    return std::nullopt;
}

// Checks one row; a failure names the type, the field and the kind.
inline void ExpectMetadata(const MetadataRow& row) {
    SCOPED_TRACE(std::string(row.type) + "." + row.field + " (kind " + std::to_string(int(row.kind)) + ")");
    const engine::TypeInfo* type = RegisteredType(row.type);
    if (!type) return;
    if (row.kind >= Meta::MenuPath) {
        const game::ComponentMetadata c = game::MetadataRegistry::GetComponentMetadata(*type);
        switch (row.kind) {
            case Meta::MenuPath:
                EXPECT_EQ(c.menuPath, std::optional<std::string>(row.text));
                break;
            case Meta::Requires:
                EXPECT_TRUE(std::any_of(c.requiredComponents.begin(), c.requiredComponents.end(),
                                        [&](const engine::TypeInfo* r) { return r->name() == row.text; }))
                    << "does not require " << row.text;
                break;
            case Meta::ExecuteInEditMode:
                EXPECT_TRUE(c.executeInEditMode);
                break;
            default:
                EXPECT_TRUE(c.deprecated);
                EXPECT_EQ(c.deprecationMessage, row.text);
        }
        return;
    }
    const auto f = FieldMetadataOf(*type, row.field);
    ASSERT_TRUE(f.has_value()) << "no field " << row.field;
    switch (row.kind) {
        case Meta::Tooltip:
            EXPECT_EQ(f->tooltip, row.text);
            break;
        case Meta::Header:
            EXPECT_EQ(f->header, row.text);
            break;
        case Meta::Space:
            EXPECT_EQ(f->space, row.a);
            break;
        case Meta::Range:
        case Meta::IntRange:
            ASSERT_TRUE(f->range.has_value());
            EXPECT_EQ(f->intRange, row.kind == Meta::IntRange);
            EXPECT_FLOAT_EQ(f->range->first, row.a);
            EXPECT_FLOAT_EQ(f->range->second, row.b);
            break;
        case Meta::FloatLimits:
            ASSERT_TRUE(f->floatLimits.has_value());
            EXPECT_FLOAT_EQ(f->floatLimits->first, row.a);
            EXPECT_FLOAT_EQ(f->floatLimits->second, row.b);
            break;
        case Meta::Marker:
            EXPECT_TRUE(f->marker);
            break;
        case Meta::Button:
            ASSERT_TRUE(f->button.has_value());
            EXPECT_EQ(f->button->method, row.text);
            EXPECT_EQ(f->button->label, row.label.empty() ? row.text : row.label);
            EXPECT_EQ(f->button->height, 20);
            break;
        case Meta::FormerName:
            EXPECT_NE(std::find(f->formerNames.begin(), f->formerNames.end(), row.text), f->formerNames.end());
            break;
        case Meta::Hidden:
            EXPECT_TRUE(f->hidden);
            break;
        case Meta::Serialized:
            EXPECT_TRUE(f->serialized);
            break;
        default:
            EXPECT_TRUE(f->deprecated);
            EXPECT_EQ(f->deprecationMessage, row.text);
    }
}

inline void ExpectMetadata(const std::vector<MetadataRow>& rows) {
    for (const MetadataRow& row : rows) ExpectMetadata(row);
}

// How many of the type's fields (inherited included) carry the kind.
inline int CountFieldsWith(const char* typeName, Meta kind) {
    const engine::TypeInfo* type = RegisteredType(typeName);
    if (!type) return -1;
    int n = 0;
    for (const auto& f : game::MetadataRegistry::GetFieldMetadata(*type)) {
        switch (kind) {
            case Meta::Tooltip:
                n += !f.tooltip.empty();
                break;
            case Meta::Header:
                n += !f.header.empty();
                break;
            case Meta::Space:
                n += f.space != 0;
                break;
            case Meta::Range:
                n += f.range && !f.intRange;
                break;
            case Meta::IntRange:
                n += f.range && f.intRange;
                break;
            case Meta::FloatLimits:
                n += f.floatLimits.has_value();
                break;
            case Meta::Marker:
                n += f.marker;
                break;
            case Meta::Button:
                n += f.button.has_value();
                break;
            case Meta::FormerName:
                n += !f.formerNames.empty();
                break;
            case Meta::Hidden:
                n += f.hidden;
                break;
            case Meta::Serialized:
                n += f.serialized;
                break;
            case Meta::Deprecated:
                n += f.deprecated;
                break;
            default:
                break;
        }
    }
    return n;
}

// What the inspector does on a click: read the button a field carries and
// call its method by name on the same component. False when the button's
// method is missing (or, failing the test, when no field carries one).
inline bool PressButtonOf(engine::Object& component, const std::string& field) {
    const auto meta = FieldMetadataOf(component.GetType(), field);
    if (!meta || !meta->button) {
        ADD_FAILURE() << component.GetType().name() << "." << field << " carries no button";
        return false;
    }
    return game::MetadataRegistry::PressButton(component, meta->button->method);
}

// The same for the first button drawn with `label`.
inline bool PressButtonLabelled(engine::Object& component, const std::string& label) {
    for (const auto& f : game::MetadataRegistry::GetFieldMetadata(component.GetType()))
        if (f.button && f.button->label == label)
            return game::MetadataRegistry::PressButton(component, f.button->method);
    ADD_FAILURE() << component.GetType().name() << " has no button " << label;
    return false;
}

// Each subsystem's expected table, defined beside its test.
const std::vector<MetadataRow>& FrameworkMetadataRows();     // framework, input, tweening, animation
const std::vector<MetadataRow>& SplineMetadataRows();        // splines, hill meshes, shaping, path network
const std::vector<MetadataRow>& WalkerCameraMetadataRows();  // walkers, creatures, camera
const std::vector<MetadataRow>& WorldMetadataRows();         // world objects, environment
const std::vector<MetadataRow>& AudioAppMetadataRows();      // audio, levels, app services

}  // namespace testing_support
