/*
 * Checks how an AnimatorParameter, a record of an animator, a parameter name and one float value,
 * is applied to a live animator. The fixture writes a controller with one parameter of each type
 * and binds an animator to it, and Named builds records against that animator. A record looks its
 * parameter up once and keeps the result until a new name or a read from a file marks it stale.
 * The last two tests go through AnimatorParameterSetter, which holds such a record and applies it
 * on a call or when its event fires.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Serializer.h"
#include "engine/scene/SceneFile.h"
#include "game/animation/AnimatorParameter.h"
#include "game/animation/EventRelay.h"
#include "tests/game/animation/AnimatorFixture.h"

using namespace engine;
using namespace game;

namespace {

// The defaults are all different from zero and false, so a reset that merely cleared a parameter
// would not pass for one that restored it.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "Float", "default": 0.25},
    {"name": "Count", "type": "Int", "default": 7},
    {"name": "On", "type": "Bool", "default": true},
    {"name": "Go", "type": "Trigger"}
  ],
  "layers": [{"states": [{"name": "Idle"}]}]
})";

class AnimatorParameterTest : public anim_fixture::AnimatorTest {
protected:
    // The file has to be written before Animated loads it by name.
    AnimatorParameterTest() {
        Write("params.controller.json", kController);
        animator = Animated("params.controller.json");
    }

    // The name is not checked here, so a test can also ask for a parameter the controller lacks.
    AnimatorParameter Named(const std::string& name, float value) {
        AnimatorParameter p;
        p.set_Animator(animator);
        p.set_ParameterName(name);
        p.value = value;
        return p;
    }

    Animator* animator = nullptr;
};

TEST_F(AnimatorParameterTest, ApplyReadsTheValueByTheParametersType) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        const char* parameter;
        float value;
        float expected;  // read back as the parameter's type
    } cases[] = {
        {"float as given", "Speed", 0.75f, 0.75f},
        {"int truncates 0.5 to 0", "Count", 0.5f, 0},
        {"int truncates toward zero", "Count", -1.7f, -1},
        {"a NaN int is 0", "Count", nan, 0},
        {"bool above 0 is true", "On", 0.5f, 1},
        {"bool below 0 is false", "On", -0.5f, 0},
        {"bool at 0 is false", "On", 0.0f, 0},
    };
    // The rows share one animator and leave their values behind. The NaN row follows one that left
    // Count at -1, so reading 0 there shows that NaN was really written as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorParameter p = Named(c.parameter, c.value);
        p.Apply();
        // 1 means the parameter was found; the test for a missing one expects 0.
        EXPECT_EQ(p.lookupResult.value, 1);
        const std::string name = c.parameter;
        if (name == "Speed") {
            EXPECT_FLOAT_EQ(animator->GetFloat(name), c.expected);
        } else if (name == "Count") {
            EXPECT_EQ(animator->GetInteger(name), static_cast<int>(c.expected));
        } else {
            EXPECT_EQ(animator->GetBool(name), c.expected != 0);
        }
    }
    // 3e9 is above the int maximum of 2147483647, where a plain cast from float would be undefined
    // behaviour.
    Named("Count", 3e9f).Apply();
    EXPECT_EQ(animator->GetInteger("Count"), std::numeric_limits<int>::max()) << "beyond the int range saturates";
    // The stored value is 0, yet applying still sets the trigger: for this type the value is not
    // consulted.
    AnimatorParameter trigger = Named("Go", 0);
    trigger.Apply();
    EXPECT_TRUE(animator->GetBool("Go"));
    trigger.Reset();
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorParameterTest, ResetRestoresTheControllersDefaults) {
    // Everything is first moved off its default: Speed and Count to -3, On to false. The records
    // that reset also hold -3, so a reset that used the stored value instead of the controller's
    // default would fail.
    for (const char* name : {"Speed", "Count", "On"}) Named(name, -3).Apply();
    for (const char* name : {"Speed", "Count", "On"}) Named(name, -3).Reset();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator->GetInteger("Count"), 7);
    EXPECT_TRUE(animator->GetBool("On"));
}

// Apply, Reset and the TrySet forms do nothing when the lookup fails, whereas the plain Set forms
// throw. The same split holds for an unknown name and for a record without an animator.
TEST_F(AnimatorParameterTest, AMissingParameterIsSkippedByTheGuardedFormsOnly) {
    AnimatorParameter missing = Named("Nothing", 1);
    missing.Apply();
    missing.Reset();
    missing.TrySetFloat(2);
    EXPECT_EQ(missing.lookupResult.value, 0);
    EXPECT_THROW(missing.SetFloat(2), NullReferenceError);
    EXPECT_THROW(missing.SetBool(true), NullReferenceError);

    AnimatorParameter noAnimator;
    noAnimator.set_ParameterName("Speed");
    noAnimator.Apply();
    noAnimator.TrySetInteger(1);
    EXPECT_THROW(noAnimator.SetInteger(1), NullReferenceError);
    EXPECT_EQ(CountLogs(LogType::Warning, "Nothing"), 0) << "nothing reached the animator";
}

TEST_F(AnimatorParameterTest, TheSettersLeaveTheStoredValueAlone) {
    // SetFloat sends its argument to the animator and keeps 0.5 in the record, while the set_
    // properties below write the record's own float, where true becomes 1.
    AnimatorParameter p = Named("Speed", 0.5f);
    p.SetFloat(2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2);
    EXPECT_FLOAT_EQ(p.FloatValue(), 0.5f);
    p.set_BoolValue(true);
    EXPECT_FLOAT_EQ(p.value, 1);
    p.set_IntegerValue(-4);
    EXPECT_EQ(p.IntegerValue(), -4);
}

TEST_F(AnimatorParameterTest, RenamingOrReadingFromAFileLooksUpAgain) {
    AnimatorParameter p = Named("Speed", 0.5f);
    // Applying first fills the cached lookup; otherwise there would be nothing stale for the
    // rename to discard.
    p.Apply();
    ASSERT_TRUE(p.Parameter().has_value());
    p.set_ParameterName("Count");
    EXPECT_TRUE(p.needsLookup);
    EXPECT_EQ(p.Parameter()->name, "Count");

    // A scene edit of the name only: the cached parameter must not survive.
    SerializeContext context;
    Value edited;
    // Only the name is in the edited value, so the animator set earlier must survive the read for
    // the Apply below to work.
    edited.Set("parameterName", std::string("On"));
    Serializer<AnimatorParameter>::FromValue(edited, p, context);
    EXPECT_TRUE(p.needsLookup);
    p.value = 1;
    p.Apply();
    EXPECT_TRUE(animator->GetBool("On"));
}

// Before the setter held one AnimatorParameter it held the animator, name,
// type and value itself: scenes of that time still load, and only the record
// is applied.
TEST_F(AnimatorParameterTest, ASetterWithItsOldFieldsLoadsAndAppliesItsRecord) {
    // The old fields say Count and 9 while the nested record says Speed and 0.75. As they name
    // different parameters, the two reads at the end tell which of them was applied.
    const auto path = content.Write("scenes/old.scene.json", R"({"format": 1, "objects": [
        {"id": "flag", "name": "Flag", "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "params.controller.json"}}},
            {"type": "AnimatorParameterSetter", "fields": {
                "animator": {"ref": "flag", "component": "Animator"}, "parameterName": "Count",
                "parameterType": 1, "value": 9, "eventReference": {"ref": "flag"},
                "parameter": {"animator": {"ref": "flag", "component": "Animator"}, "parameterName": "Speed",
                              "value": 0.75}}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    EXPECT_TRUE(report.ok()) << report.problems.front();
    auto* setter = GameObject::Find("Flag")->GetComponent<AnimatorParameterSetter>();
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(setter->parameterType, 1) << "old data is kept, unread";
    setter->SetParameter();
    auto* flagAnimator = GameObject::Find("Flag")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(flagAnimator->GetFloat("Speed"), 0.75f);
    EXPECT_EQ(flagAnimator->GetInteger("Count"), 7) << "the old name and value are not applied";
}

TEST_F(AnimatorParameterTest, TheSetterAppliesWhenItsEventFires) {
    GameObject* go = animator->gameObject();
    auto* relay = go->AddComponent<EventRelay>();
    auto* setter = go->AddComponent<AnimatorParameterSetter>();
    setter->parameter = Named("Count", 3);
    setter->OnEvent = EventSubscription<>(relay, "eventB");
    // The parameter and the subscription were assigned after the component was added, so it is
    // switched off and on to run its enabling step with both in place.
    setter->set_enabled(false);
    setter->set_enabled(true);
    EXPECT_EQ(setter->parameter.lookupResult.value, 1) << "looked up when enabled";
    // The subscription names eventB, so raising the other event must leave Count at its default of
    // 7.
    relay->RaiseA();
    EXPECT_EQ(animator->GetInteger("Count"), 7);
    relay->RaiseB();
    EXPECT_EQ(animator->GetInteger("Count"), 3);

    setter->SetTrue();
    setter->set_ParameterName("On");
    // On starts as true, so reading false shows that the setter followed the rename and reached
    // the new parameter.
    setter->SetFalse();
    EXPECT_FALSE(animator->GetBool("On"));
    setter->SetTrue();
    EXPECT_TRUE(animator->GetBool("On"));
    setter->set_ParameterName("Speed");
    setter->SetFloat(1.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
}

}  // namespace
