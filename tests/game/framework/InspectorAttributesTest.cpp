/*
 * Checks the attributes that describe how fields are edited: conditions, float and int ranges,
 * limits and buttons. Some tests construct attributes directly and read back what the chosen
 * constructor stored. Others go through InspectedPart, whose registration attaches attributes to
 * its fields, and fetch them again with MetaOf. The last test covers IntValue's default and its
 * JSON form.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/JsonUtility.h"
#include "game/framework/InspectorAttributes.h"
#include "game/framework/IntValue.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ConditionalRangeAttribute;
using game::FieldConditionAttribute;
using game::FloatLimitsAttribute;
using game::InspectorButtonAttribute;

namespace {

// Exists only to be registered below. The tests read the metadata of its fields through the static
// type and create no instance, so the field values and the empty methods play no part.
class InspectedPart : public MonoBehaviour {
    ENGINE_OBJECT(InspectedPart, MonoBehaviour)
public:
    float strength = 0.5f;
    int steps = 4;
    bool updateMesh = false;
    bool checkIntersections = false;
    float zoom = 1.0f;
    int segments = 12;

    void UpdateMeshAndMaterials() {}
    void CheckIntersections() {}
};

// An Attribute or Button call applies to the Field named just before it, so the order of this
// chain decides which field carries what. The two buttons use different forms on purpose:
// updateMesh takes the builder's Button, checkIntersections an InspectorButtonAttribute.
ENGINE_REGISTER(InspectedPart) {
    type.Field("strength", &InspectedPart::strength)
        .Attribute(ConditionalRangeAttribute(0.0f, 1.0f))
        .Field("steps", &InspectedPart::steps)
        .Attribute(ConditionalRangeAttribute(1, 8, "updateMesh"))
        .Field("updateMesh", &InspectedPart::updateMesh)
        .Button("UpdateMeshAndMaterials", "Update Mesh and Material")
        .Field("checkIntersections", &InspectedPart::checkIntersections)
        .Attribute(InspectorButtonAttribute("CheckIntersections"))
        .Field("zoom", &InspectedPart::zoom)
        .Attribute(FloatLimitsAttribute(0.1f, 20.0f))
        .Field("segments", &InspectedPart::segments)
        .Attribute(ConditionalRangeAttribute(3, 64, "steps", 1, 4))
        .Method("UpdateMeshAndMaterials", &InspectedPart::UpdateMeshAndMaterials)
        .Method("CheckIntersections", &InspectedPart::CheckIntersections);
}

// Dereferences the result of FindField at once, so the name must be one registered above.
const MemberMeta& MetaOf(const char* field) { return InspectedPart::StaticType().FindField(field)->meta; }

TEST(InspectorAttributesTest, ConditionConstructorsSetTheirKind) {
    // A typed null picks the object constructor, so the condition gets kind 4 although it refers
    // to nothing.
    GameObject* detached = nullptr;
    // Lists what a constructor must leave in the condition. The type of the compared value sets
    // the kind: 0 for no condition, 1 bool, 2 float, 3 int, 4 object, 5 type. A field name alone
    // counts as a bool condition with the value true and mode 0. Values of the kinds not chosen
    // stay at false or zero.
    struct Case {
        const char* name;
        FieldConditionAttribute condition;
        int kind;
        int mode;
        bool boolValue;
        float floatValue;
        int intValue;
    } cases[] = {
        {"none", FieldConditionAttribute(), 0, 0, false, 0, 0},
        {"field only", FieldConditionAttribute("enabled"), 1, 0, true, 0, 0},
        {"bool", FieldConditionAttribute("enabled", 2, false), 1, 2, false, 0, 0},
        {"float", FieldConditionAttribute("speed", 1, 0.5f), 2, 1, false, 0.5f, 0},
        {"int", FieldConditionAttribute("mode", 3, 7), 3, 3, false, 0, 7},
        {"object", FieldConditionAttribute("target", 1, static_cast<Object*>(detached)), 4, 1, false, 0, 0},
        {"type", FieldConditionAttribute("kind", 1, &InspectedPart::StaticType()), 5, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.condition.conditionKind(), c.kind);
        EXPECT_EQ(c.condition.conditionMode(), c.mode);
        EXPECT_EQ(c.condition.boolValue(), c.boolValue);
        EXPECT_EQ(c.condition.floatValue(), c.floatValue);
        EXPECT_EQ(c.condition.intValue(), c.intValue);
    }
    // Index 6 is the "type" row, so a row inserted before it would shift this check.
    EXPECT_EQ(cases[6].condition.secondReferenceValue(), &InspectedPart::StaticType());
}

TEST(InspectorAttributesTest, RangesKeepTheOtherPairAtZero) {
    // Float bounds select the float pair and leave the int pair at zero. The bounds and the
    // compared value are independent: here 2.5f is what makes the condition kind 2.
    ConditionalRangeAttribute floats(0.0f, 10.0f, "enabled", 0, 2.5f);
    EXPECT_EQ(floats.min, 0.0f);
    EXPECT_EQ(floats.max, 10.0f);
    EXPECT_EQ(floats.intMax, 0);
    EXPECT_EQ(floats.conditionKind(), 2);
    EXPECT_EQ(floats.floatValue(), 2.5f);

    // Int literals select the int pair, so max, which belongs to the float pair, stays 0.
    ConditionalRangeAttribute ints(1, 10000);
    EXPECT_EQ(ints.intMin, 1);
    EXPECT_EQ(ints.intMax, 10000);
    EXPECT_EQ(ints.max, 0.0f);
    EXPECT_EQ(ints.conditionKind(), 0);

    ints.set_conditionField("steps");
    ints.set_intValue(3);
    EXPECT_EQ(ints.conditionField(), "steps");
    EXPECT_EQ(ints.intValue(), 3);
}

TEST(InspectorAttributesTest, IntRangesTakeEveryConditionForm) {
    // Repeats the condition forms with int bounds. The bounds stay int whatever the condition
    // compares: the "float" row keeps 2 to 9 in the int pair while its condition has kind 2 and
    // the value 0.5.
    struct Case {
        const char* name;
        ConditionalRangeAttribute range;
        int min;
        int max;
        int kind;
        const char* field;
        bool boolValue;
        float floatValue;
        int intValue;
    } cases[] = {
        {"plain", ConditionalRangeAttribute(1, 10000), 1, 10000, 0, "", false, 0, 0},
        {"field only", ConditionalRangeAttribute(-5, 5, "enabled"), -5, 5, 1, "enabled", true, 0, 0},
        {"bool", ConditionalRangeAttribute(0, 3, "enabled", 2, false), 0, 3, 1, "enabled", false, 0, 0},
        {"float", ConditionalRangeAttribute(2, 9, "speed", 1, 0.5f), 2, 9, 2, "speed", false, 0.5f, 0},
        {"int", ConditionalRangeAttribute(0, 100, "mode", 3, 7), 0, 100, 3, "mode", false, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.range.intMin, c.min);
        EXPECT_EQ(c.range.intMax, c.max);
        EXPECT_EQ(c.range.max, 0.0f);
        EXPECT_EQ(c.range.conditionKind(), c.kind);
        EXPECT_EQ(c.range.conditionField(), c.field);
        EXPECT_EQ(c.range.boolValue(), c.boolValue);
        EXPECT_EQ(c.range.floatValue(), c.floatValue);
        EXPECT_EQ(c.range.intValue(), c.intValue);
    }
}

TEST(InspectorAttributesTest, TheRegistryCarriesTheMetadata) {
    const auto* strength = MetaOf("strength").Attribute<ConditionalRangeAttribute>();
    // ASSERT rather than EXPECT, because the lines after it dereference the pointer.
    ASSERT_NE(strength, nullptr);
    EXPECT_EQ(strength->max, 1.0f);
    const auto* steps = MetaOf("steps").Attribute<ConditionalRangeAttribute>();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->intMax, 8);
    EXPECT_EQ(steps->conditionField(), "updateMesh");
    // The registration names only the field updateMesh, so the condition compares with true.
    EXPECT_TRUE(steps->boolValue());
    const auto* zoom = MetaOf("zoom").Attribute<FloatLimitsAttribute>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->min, 0.1f);
    EXPECT_EQ(zoom->max, 20.0f);
    const auto& segmentsMeta = MetaOf("segments");
    const auto* segments = segmentsMeta.Attribute<ConditionalRangeAttribute>();
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->intMin, 3);
    EXPECT_EQ(segments->intMax, 64);
    EXPECT_EQ(segments->conditionField(), "steps");
    // The trailing arguments 1 and 4 in the registration are the mode and the compared value. The
    // int type of 4 makes the kind kInt, separate from the bounds 3 and 64.
    EXPECT_EQ(segments->conditionKind(), FieldConditionAttribute::kInt);
    EXPECT_EQ(segments->intValue(), 4);
}

TEST(InspectorAttributesTest, BothButtonFormsReadTheSame) {
    // Of accepts either button form and gives the same type back, so code that reads it need not
    // know how the button was registered. The builder form supplies its own label.
    auto engineButton = InspectorButtonAttribute::Of(MetaOf("updateMesh"));
    ASSERT_TRUE(engineButton);
    EXPECT_EQ(engineButton->methodName, "UpdateMeshAndMaterials");
    EXPECT_EQ(engineButton->label, "Update Mesh and Material");
    EXPECT_EQ(engineButton->height, 20);

    auto gameButton = InspectorButtonAttribute::Of(MetaOf("checkIntersections"));
    ASSERT_TRUE(gameButton);
    // With no label given, the method name serves as the label, and the height falls back to 20.
    EXPECT_EQ(gameButton->label, "CheckIntersections");
    EXPECT_EQ(gameButton->height, 20);
    EXPECT_EQ(gameButton->ToEngine().method, "CheckIntersections");

    // A field without a button gives an empty result.
    EXPECT_FALSE(InspectorButtonAttribute::Of(MetaOf("strength")));
    EXPECT_EQ(InspectorButtonAttribute("Play", 30).label, "Play");
    EXPECT_EQ(InspectorButtonAttribute("Play", 30).height, 30);
}

// The default is 1, not 0, but an explicit 0 is kept and not mistaken for a missing value.
TEST(IntValueTest, HoldsOneUnlessGiven) {
    EXPECT_EQ(game::IntValue().value, 1);
    EXPECT_EQ(game::IntValue(0).value, 0);
    EXPECT_EQ(JsonUtility::FromJson<game::IntValue>(R"({"value": 5})").value, 5);
    EXPECT_EQ(JsonUtility::ToJson(game::IntValue()), R"({"value":1})");
}

}  // namespace
