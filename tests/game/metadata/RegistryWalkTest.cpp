// Walks the whole registry: every text, range, button and former name a
// type of the game carries must be one of the rows of the subsystem tables,
// and every type those tables name carries exactly its rows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/metadata/MetadataRegistry.h"
#include "tests/support/MetadataTable.h"

namespace {

using testing_support::Meta;
using testing_support::MetadataRow;

// Joins the rows of five subsystem tables into one list. A new table has to be added here,
// otherwise its types are not walked by the first test and its tooltips and headers are reported
// as strays by the second.
std::vector<MetadataRow> AllRows() {
    std::vector<MetadataRow> all;
    for (const auto* rows : {&testing_support::FrameworkMetadataRows(), &testing_support::SplineMetadataRows(),
                             &testing_support::WalkerCameraMetadataRows(), &testing_support::WorldMetadataRows(),
                             &testing_support::AudioAppMetadataRows()})
        all.insert(all.end(), rows->begin(), rows->end());
    return all;
}

// The facts a field carries, one per kind that has a value, as (kind, text).
std::vector<std::pair<Meta, std::string>> FactsOf(const game::FieldMetadata& f) {
    std::vector<std::pair<Meta, std::string>> out;
    if (!f.tooltip.empty()) out.emplace_back(Meta::Tooltip, f.tooltip);
    if (!f.header.empty()) out.emplace_back(Meta::Header, f.header);
    // Spaces and ranges go in with an empty text, so this walk checks that they exist and of which
    // kind they are, but not their numbers. A button is recorded by its method, not by its label,
    // and a field with two former names yields two facts.
    if (f.space != 0) out.emplace_back(Meta::Space, "");
    if (f.range) out.emplace_back(f.intRange ? Meta::IntRange : Meta::Range, "");
    if (f.button) out.emplace_back(Meta::Button, f.button->method);
    for (const std::string& name : f.formerNames) out.emplace_back(Meta::FormerName, name);
    if (f.deprecated) out.emplace_back(Meta::Deprecated, f.deprecationMessage);
    return out;
}

// Must agree with FactsOf about which kinds carry a text. If a kind had its text on one side and
// an empty one on the other, the keys would differ and the same mark would be reported twice, as
// missing from the tables and as not registered.
bool KindHasText(Meta kind) {
    return kind == Meta::Tooltip || kind == Meta::Header || kind == Meta::Button || kind == Meta::FormerName ||
           kind == Meta::Deprecated;
}

// The engine's own types carry the engine's texts, not the game's tables'.
bool IsEngineType(const engine::TypeInfo& type) {
    static const std::set<std::string> kEngine = {"Animator",
                                                  "AudioSource",
                                                  "Button",
                                                  "Camera",
                                                  "Canvas",
                                                  "CanvasGroup",
                                                  "CapsuleCollider",
                                                  "Collider",
                                                  "ColorBlock",
                                                  "ColorGrading",
                                                  "EventSystem",
                                                  "GUIText",
                                                  "Graphic",
                                                  "Image",
                                                  "Joint",
                                                  "MeshCollider",
                                                  "MinMaxCurve",
                                                  "MinMaxGradient",
                                                  "ParticleEmissionModule",
                                                  "ParticleShapeModule",
                                                  "PhysicMaterial",
                                                  "PhysicsRaycaster",
                                                  "RectTransform",
                                                  "Renderer",
                                                  "Rigidbody",
                                                  "SpringJoint",
                                                  "Text"};
    return kEngine.count(type.name()) > 0;
}

// Turns the rows into a set of expected facts and strikes one off for each fact found on a
// registered field. A fact with no match is registered but in no table, and whatever is left at
// the end is in a table but not registered.
TEST(MetadataRegistryWalk, EveryFieldFactOfATableTypeIsARowAndEveryRowIsAFact) {
    const std::vector<MetadataRow> rows = AllRows();
    using Key = std::tuple<std::string, std::string, Meta, std::string>;
    // A multiset keeps equal rows apart, so a row written twice needs two facts to clear it.
    std::multiset<Key> expected;
    std::set<std::string> tableTypes;
    for (const MetadataRow& r : rows) {
        // Relies on the order of the enum: kinds from MenuPath onwards are taken as marks of the
        // type, not of a field. Since this skip comes before the type is noted, a type with no
        // other rows is not walked here.
        if (r.kind >= Meta::MenuPath) continue;
        tableTypes.insert(r.type);
        // FactsOf yields nothing for these four kinds, so expecting them would leave rows that can
        // never be matched. The type has already been noted, so an unlisted tooltip on it is still
        // found.
        if (r.kind == Meta::Hidden || r.kind == Meta::Serialized || r.kind == Meta::Marker ||
            r.kind == Meta::FloatLimits)
            continue;
        expected.insert({r.type, r.field, r.kind, KindHasText(r.kind) ? r.text : ""});
    }
    for (const std::string& name : tableTypes) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr);
        for (const game::FieldMetadata& f : game::MetadataRegistry::GetFieldMetadata(*type)) {
            if (f.declaringType != type) continue;
            for (const auto& [kind, text] : FactsOf(f)) {
                auto it = expected.find({name, f.name, kind, text});
                EXPECT_NE(it, expected.end()) << "registered but in no table: " << name << "." << f.name << " kind "
                                              << int(kind) << " \"" << text << "\"";
                // Erasing by iterator removes a single entry. Erasing by key would remove all
                // equal rows at once and hide a missing duplicate.
                if (it != expected.end()) expected.erase(it);
            }
        }
    }
    // Rows of a base type's field are checked where the base is the table type.
    for (const Key& k : expected)
        ADD_FAILURE() << "in a table but not registered: " << std::get<0>(k) << "." << std::get<1>(k) << " kind "
                      << int(std::get<2>(k)) << " \"" << std::get<3>(k) << "\"";
}

// Covers more types than the test above but checks less about each: all registered types apart
// from the listed engine ones are walked, and a tooltip or header passes if its text occurs in any
// row, whatever field that row names. This finds texts on types that no table mentions.
TEST(MetadataRegistryWalk, EveryRegisteredTextIsOneOfTheTablesTexts) {
    std::set<std::string> texts;
    for (const MetadataRow& r : AllRows())
        if (!r.text.empty()) texts.insert(r.text);
    std::vector<std::string> strays;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (IsEngineType(*type)) continue;
        for (const game::FieldMetadata& f : game::MetadataRegistry::GetFieldMetadata(*type)) {
            if (f.declaringType != type) continue;
            for (const std::string* text : {&f.tooltip, &f.header})
                if (!text->empty() && !texts.count(*text)) strays.push_back(type->name() + "." + f.name + ": " + *text);
        }
    }
    EXPECT_TRUE(strays.empty()) << [&] {
        std::string all;
        for (const std::string& s : strays) all += "\n  " + s;
        return "texts in no table:" + all;
    }();
}

}  // namespace
