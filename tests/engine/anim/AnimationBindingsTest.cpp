/*
 * Checks how animation curves find the members they drive and what they write there, from plain
 * fields to transform parts and resolver-backed material floats. Most tests build a clip, let Rig
 * put it on a small Root and Arm hierarchy, step the world with Frames and then read the members
 * back. The last test needs no objects: it asks AnimationBindings::Check about types and member
 * names alone.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Offers one member of each kind that a curve can write, with defaults that differ from the values
// the tests expect, so a curve that never arrives is noticed.
class AnimBindingProbe : public MonoBehaviour {
    ENGINE_OBJECT(AnimBindingProbe, MonoBehaviour)
public:
    float level = 0.0f;
    int count = 0;
    bool flag = false;
    double precise = 0.0;
    int64_t wide = 0;
    Vector3 offset;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    float gain() const { return gain_; }
    void set_gain(float value) {
        gain_ = value;
        ++gainWrites;
    }
    float gain_ = 0.0f;
    int gainWrites = 0;
    float readOnly() const { return 0.0f; }
};

// Stands in for a renderer whose material floats only a resolver reaches.
class AnimMaterialProbe : public Component {
    ENGINE_OBJECT(AnimMaterialProbe, Component)
public:
    std::map<std::string, float, std::less<>> floats{{"_Glossiness", 0.25f}};
};

ENGINE_REGISTER(AnimBindingProbe) {
    // The property readOnly is registered without a setter, which gives
    // CheckSaysWhyAMemberCannotBeAnimated a member that must be refused.
    type.Field("level", &AnimBindingProbe::level)
        .Field("count", &AnimBindingProbe::count)
        .Field("flag", &AnimBindingProbe::flag)
        .Field("precise", &AnimBindingProbe::precise)
        .Field("wide", &AnimBindingProbe::wide)
        .Field("offset", &AnimBindingProbe::offset)
        .Field("tint", &AnimBindingProbe::tint)
        .Property("gain", &AnimBindingProbe::gain, &AnimBindingProbe::set_gain)
        .Property("readOnly", &AnimBindingProbe::readOnly);
}
ENGINE_REGISTER(AnimMaterialProbe) {
    // Serves every member name that starts with the prefix: "material._Glossiness" is cut down to
    // the key "_Glossiness" and looked up in the probe's map.
    type.FloatMembers("material.", [](AnimMaterialProbe& probe, std::string_view member) -> FloatAccess {
        std::string key(member.substr(std::string_view("material.").size()));
        // Has to come before the closures, because operator[] would insert an absent key and make
        // any name appear to exist. The empty FloatAccess reports that nothing was found.
        if (!probe.floats.count(key)) return {};
        // The key is captured by value since the member view may not outlive this call. The probe
        // is captured by reference, so the accessors are valid only as long as the component
        // lives.
        return {[&probe, key] { return probe.floats[key]; }, [&probe, key](float v) { probe.floats[key] = v; }};
    });
}

// Holds the hierarchy of the latest Rig call; calling Rig again overwrites root and arm without
// destroying the earlier objects.
class AnimationBindingsTest : public testing_support::WorldTest {
protected:
    // An object named Root with a child Arm, each with a probe, and an
    // animator playing `clip` in a one-state controller.
    Animator* Rig(AnimationClip* clip) {
        root = GameObject::Create("Root");
        arm = GameObject::Create("Arm");
        arm->transform()->SetParent(root->transform());
        root->AddComponent<AnimBindingProbe>();
        root->AddComponent<AnimMaterialProbe>();
        arm->AddComponent<AnimBindingProbe>();
        auto* controller = world.Create<AnimatorController>();
        controller->AddState("S", clip);
        // The animator comes last, when the child and the probes that the curves name are already
        // in place.
        auto* animator = root->AddComponent<Animator>();
        animator->runtimeAnimatorController = Ref(controller);
        return animator;
    }

    AnimationClip* Clip() { return world.Create<AnimationClip>(); }

    GameObject* root = nullptr;
    GameObject* arm = nullptr;
};

TEST_F(AnimationBindingsTest, CurvesReachEveryKindOfMember) {
    struct Case {
        const char* name;
        std::string path;
        const TypeInfo& type;
        const char* member;
        float at1;  // the curve runs linearly from 0 at time 0 to this at time 1
        // The closures capture the fixture and not root itself, because the table is built before
        // Rig creates the objects and each case gets new ones.
        std::function<float()> read;
        float expected;  // at time 0.5
    };
    // Each expected value is half of at1, after conversion to the member's type. The int case
    // reaches 2.5 and must give 2, so rounding halves upward would fail; the bool case reaches
    // 1.0, which is above a half and therefore true. Scale and tint start at 1, so their results
    // of 2 and 0.25 cannot be leftovers.
    const Case cases[] = {
        {"float field", "", AnimBindingProbe::StaticType(), "level", 10,
         [this] { return root->GetComponent<AnimBindingProbe>()->level; }, 5},
        {"int field rounds", "", AnimBindingProbe::StaticType(), "count", 5,
         [this] { return float(root->GetComponent<AnimBindingProbe>()->count); }, 2},
        {"bool field above a half", "", AnimBindingProbe::StaticType(), "flag", 2,
         [this] { return root->GetComponent<AnimBindingProbe>()->flag ? 1.0f : 0.0f; }, 1},
        {"double field", "", AnimBindingProbe::StaticType(), "precise", 3,
         [this] { return float(root->GetComponent<AnimBindingProbe>()->precise); }, 1.5f},
        {"int64 field through values", "", AnimBindingProbe::StaticType(), "wide", 8,
         [this] { return float(root->GetComponent<AnimBindingProbe>()->wide); }, 4},
        {"vector part", "", AnimBindingProbe::StaticType(), "offset.y", 4,
         [this] { return root->GetComponent<AnimBindingProbe>()->offset.y; }, 2},
        {"colour part", "", AnimBindingProbe::StaticType(), "tint.g", 0.5f,
         [this] { return root->GetComponent<AnimBindingProbe>()->tint.g; }, 0.25f},
        {"property", "", AnimBindingProbe::StaticType(), "gain", 1,
         [this] { return root->GetComponent<AnimBindingProbe>()->gain(); }, 0.5f},
        {"child by path", "Arm", AnimBindingProbe::StaticType(), "level", 6,
         [this] { return arm->GetComponent<AnimBindingProbe>()->level; }, 3},
        {"transform position part", "Arm", Transform::StaticType(), "localPosition.z", -2,
         [this] { return arm->transform()->localPosition().z; }, -1},
        {"transform scale part", "", Transform::StaticType(), "localScale.x", 4,
         [this] { return root->transform()->localScale().x; }, 2},
        {"euler angles part", "", Transform::StaticType(), "localEulerAngles.y", 180,
         [this] { return root->transform()->localEulerAngles().y; }, 90},
        {"material float through a resolver", "", AnimMaterialProbe::StaticType(), "material._Glossiness", 1,
         [this] { return root->GetComponent<AnimMaterialProbe>()->floats["_Glossiness"]; }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = Clip();
        clip->SetCurve(c.path, c.type, c.member, AnimationCurve::Linear(0, 0, 1, c.at1));
        Rig(clip);
        // Two frames of 0.25 s put the clip at time 0.5, the middle of the line.
        Frames(2, 0.25f);
        EXPECT_NEAR(c.read(), c.expected, 1e-4f);
        // Removes Root together with its child before the next case, so that no earlier animator
        // keeps running beside the new one.
        Object::DestroyImmediate(root);
    }
}

TEST_F(AnimationBindingsTest, PartsNotAnimatedKeepWhatTheGameSets) {
    AnimationClip* clip = Clip();
    clip->SetCurve("", Transform::StaticType(), "localPosition.y", AnimationCurve::Linear(0, 0, 1, 4));
    Rig(clip);
    Frames(1, 0.25f);
    // The game writes all three parts between two animated frames. At time 0.5 the curve gives y =
    // 2 and replaces the 100, while x = 7 and z = 3 must survive: a binding to one part may not
    // write back the whole vector.
    root->transform()->set_localPosition({7, 100, 3});
    Frames(1, 0.25f);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(7, 2, 3));
}

TEST_F(AnimationBindingsTest, BehaviourEnabledAndObjectActiveFollowTheirCurves) {
    AnimationClip* clip = Clip();
    // Stepped: off from 0.5 on.
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite tangents hold the value 1 up to the second key instead of sloping towards 0.
    // The samples at 0.25 and exactly 0.5 therefore read 1 and 0, which shows that the key's own
    // time already belongs to the new value.
    AnimationCurve off({Keyframe(0, 1, 0, inf), Keyframe(0.5f, 0, inf, 0)});
    clip->SetCurve("", AnimBindingProbe::StaticType(), "enabled", off);
    clip->SetCurve("Arm", GameObject::StaticType(), "active", off);
    // The curves switch off the probe and the child, not Root or its Animator, so playback itself
    // goes on.
    Rig(clip);
    Frames(1, 0.25f);
    EXPECT_TRUE(root->GetComponent<AnimBindingProbe>()->enabled());
    EXPECT_TRUE(arm->activeSelf());
    Frames(1, 0.25f);
    EXPECT_FALSE(root->GetComponent<AnimBindingProbe>()->enabled());
    EXPECT_FALSE(arm->activeSelf());
}

TEST_F(AnimationBindingsTest, AMemberNoLongerAnimatedReturnsToItsBoundValue) {
    AnimationClip* moving = Clip();
    moving->SetCurve("", AnimBindingProbe::StaticType(), "level", AnimationCurve::Linear(0, 0, 1, 10));
    Animator* animator = Rig(moving);
    // Set after Rig but before the first frame, so -3 and not the field's default of 0 is what the
    // animator finds when it binds the member.
    root->GetComponent<AnimBindingProbe>()->level = -3;
    auto* controller = static_cast<AnimatorController*>(animator->runtimeAnimatorController.get());
    // A state without a clip animates nothing, so entering it releases the member that the first
    // state was driving.
    controller->AddState("Still");
    Frames(2, 0.25f);
    ASSERT_FLOAT_EQ(root->GetComponent<AnimBindingProbe>()->level, 5);
    animator->Play("Still");
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(root->GetComponent<AnimBindingProbe>()->level, -3);
    // Then it is the game's again.
    root->GetComponent<AnimBindingProbe>()->level = 42;
    // The bound value is restored once and not held: further frames in the same state must leave
    // the game's 42 alone.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(root->GetComponent<AnimBindingProbe>()->level, 42);
}

// The blend is below + (layer - below) * weight. For level that is 10 + (20 - 10) * 0.25 = 12.5,
// and for precise 0 + 8 * 0.25 = 2. The curves are constant, so the frame length does not matter.
TEST_F(AnimationBindingsTest, AnOverrideLayerBlendsOverTheLayersBelowByItsWeight) {
    AnimationClip* low = Clip();
    low->SetCurve("", AnimBindingProbe::StaticType(), "level", AnimationCurve::Constant(0, 1, 10));
    AnimationClip* high = Clip();
    high->SetCurve("", AnimBindingProbe::StaticType(), "level", AnimationCurve::Constant(0, 1, 20));
    high->SetCurve("", AnimBindingProbe::StaticType(), "precise", AnimationCurve::Constant(0, 1, 8));
    Animator* animator = Rig(low);
    auto* controller = static_cast<AnimatorController*>(animator->runtimeAnimatorController.get());
    controller->AddLayer("Upper").defaultWeight = 0.25f;
    // The last argument is the layer index: 1 is the layer just added, above the base layer that
    // Rig filled.
    controller->AddState("High", high, 1);
    Frames(1, 0.1f);
    auto* probe = root->GetComponent<AnimBindingProbe>();
    EXPECT_FLOAT_EQ(probe->level, 12.5f);
    // Nothing below animates it: the blend starts from its bound value, 0.
    EXPECT_DOUBLE_EQ(probe->precise, 2.0);
    // At full weight the upper layer hides the lower one completely, so level becomes 20. It also
    // shows that a weight changed during play takes effect on the next frame.
    animator->SetLayerWeight(1, 1.0f);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(probe->level, 20.0f);
}

TEST_F(AnimationBindingsTest, CurvesThatFindNothingWarnAndTheRestPlay) {
    AnimationClip* clip = Clip();
    clip->set_name("walk");
    // Three curves fail at three different stages: no child named Leg, a child Arm without the
    // component, and a component whose resolver does not know the key. The fourth is sound and has
    // to play regardless.
    clip->SetCurve("Leg", Transform::StaticType(), "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Arm", AnimMaterialProbe::StaticType(), "material._Glossiness", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", AnimMaterialProbe::StaticType(), "material._Missing", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", AnimBindingProbe::StaticType(), "level", AnimationCurve::Linear(0, 0, 1, 2));
    Rig(clip);
    // Two frames run while each warning is expected once, so a failed binding must not be reported
    // again every frame. The sound curve is then at 0.5 and gives 1.
    Frames(2, 0.25f);
    EXPECT_EQ(CountLogs(LogType::Warning,
                        "clip 'walk' cannot animate Leg [Transform].localPosition.x: 'Root' has no child 'Leg'"),
              1);
    EXPECT_EQ(CountLogs(LogType::Warning, "'Arm' has no AnimMaterialProbe"), 1);
    EXPECT_EQ(CountLogs(LogType::Warning, "AnimMaterialProbe has no 'material._Missing'"), 1);
    EXPECT_FLOAT_EQ(root->GetComponent<AnimBindingProbe>()->level, 1.0f);
}

TEST_F(AnimationBindingsTest, CheckSaysWhyAMemberCannotBeAnimated) {
    struct Case {
        const TypeInfo& type;
        const char* member;
        const char* why;  // "" when it can
    };
    // Check sees only the type, so "material._Anything" passes on its prefix although no probe has
    // that key; an absent key can be noticed only when a clip is bound to an object. The suggested
    // part follows the member's type: a vector is offered x, a colour r.
    const Case cases[] = {
        {Transform::StaticType(), "localPosition.x", ""},
        {Transform::StaticType(), "localRotation.w", ""},
        {AnimBindingProbe::StaticType(), "tint.a", ""},
        {AnimBindingProbe::StaticType(), "enabled", ""},
        {GameObject::StaticType(), "active", ""},
        {AnimMaterialProbe::StaticType(), "material._Anything", ""},
        {Transform::StaticType(), "localPosition", "name one of its parts (localPosition.x)"},
        {Transform::StaticType(), "localPosition.q", "name one of its parts"},
        {AnimBindingProbe::StaticType(), "tint.x", "name one of its parts (tint.r)"},
        {AnimBindingProbe::StaticType(), "level.x", "level is a float and has no parts"},
        {AnimBindingProbe::StaticType(), "readOnly", "AnimBindingProbe.readOnly is read-only"},
        {AnimBindingProbe::StaticType(), "nothing", "AnimBindingProbe has no field or property 'nothing'"},
        {GameObject::StaticType(), "layer", "a game object has only \"active\" to animate"},
        {AnimationClip::StaticType(), "length", "AnimationClip is not a component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::string why = AnimationBindings::Check(c.type, c.member);
        // An empty text is found in any string, so the accepted members need an exact comparison;
        // the refused ones only have to contain the expected reason.
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
