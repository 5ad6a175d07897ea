/*
 * Checks tween channels by running real tweens on transforms, a probe component and materials, and
 * reading the animated values back. A test fills a TweenSettings with channels, hands it to
 * TweenManager through To or From, steps time with Frames(count, seconds) and compares the target
 * with expected values, often at half time and at the end. Unless an ease is set, the expectations
 * count on linear motion, so half the time means half the way. The tweens live in the world set up
 * by TweenWorldTest; the equality table at the end needs no world and compares bare channels with
 * one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/tween/ColorChannels.h"
#include "game/tween/PathChannels.h"
#include "game/tween/PropertyChannels.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenChannel.h"
#include "game/tween/TweenPath.h"
#include "game/tween/TweenSettings.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {

// A component with public members of every kind the named channels animate.
class TweenProbe : public MonoBehaviour {
    ENGINE_OBJECT(TweenProbe, MonoBehaviour)
public:
    // The defaults double as start values: level runs from 0 to 4 and count from 0 to 5 without
    // being set first, so changing a default changes the expected midpoints.
    float level = 0;
    int count = 0;
    Vector2 offset;
    Vector3 point;
    Vector4 weights;
    Color tint = Color::white();

    Vector3 anchor() const { return anchor_; }
    // Counts its calls so that a test can tell that a channel went through the setter; a write
    // straight into anchor_ would leave the count behind.
    void set_anchor(const Vector3& value) {
        anchor_ = value;
        ++anchorWrites;
    }
    int anchorWrites = 0;

private:
    Vector3 anchor_;
};

// A channel finds its member by the string given here, so the names used in the tests must match
// these. anchor is registered as a getter and setter pair and stands for members without a public
// field; the others are plain fields.
ENGINE_REGISTER(TweenProbe) {
    type.Field("level", &TweenProbe::level)
        .Field("count", &TweenProbe::count)
        .Field("offset", &TweenProbe::offset)
        .Field("point", &TweenProbe::point)
        .Field("weights", &TweenProbe::weights)
        .Field("tint", &TweenProbe::tint)
        .Property("anchor", &TweenProbe::anchor, &TweenProbe::set_anchor);
}

namespace {

// The tolerance is absolute and applies to each component on its own. A tolerance of 0 demands the
// exact value, which the shake test uses for the restored scale.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenChannelTest : public TweenWorldTest {
protected:
    // Runs a one-second tween of the settings' channels to its middle and to
    // its end.
    std::shared_ptr<Tween> Start(Object* target, TweenSettings& settings, bool from = false) {
        // Both calls take the same settings; the flag decides whether the given values describe
        // where the tween ends or where it begins.
        return from ? TweenManager::From(target, 1.0f, settings) : TweenManager::To(target, 1.0f, settings);
    }
    // Each call makes a new game object, so a probe starts from its defaults whatever earlier
    // cases did to theirs.
    TweenProbe* MakeProbe() { return GameObject::Create("Probe")->AddComponent<TweenProbe>(); }
};

// start and end are in playing order: where the transform is at time 0 and where it comes to rest.
// For a from tween, end is therefore the current position and start comes from the given value.
struct PositionCase {
    const char* name;
    bool relative;
    bool from;
    Vector3 current;
    Vector3 given;
    Vector3 start;
    Vector3 end;
};

// A relative value is an offset from the current position. With current (1, 1, 0) and given (0, 2,
// 0), a to tween runs from (1, 1, 0) to (1, 3, 0) and a from tween covers the same stretch the
// other way. An absolute from tween begins at the given place and returns to the current one.
TEST_F(TweenChannelTest, PositionRunsFromAndToTheRightPlaces) {
    const std::vector<PositionCase> cases = {
        {"relative to", true, false, {1, 1, 0}, {0, 2, 0}, {1, 1, 0}, {1, 3, 0}},
        {"relative from", true, true, {1, 1, 0}, {0, 2, 0}, {1, 3, 0}, {1, 1, 0}},
        {"absolute to", false, false, {1, 1, 0}, {5, 5, 5}, {1, 1, 0}, {5, 5, 5}},
        {"absolute from", false, true, {1, 1, 0}, {5, 5, 5}, {5, 5, 5}, {1, 1, 0}},
        {"relative to by one up", true, false, {2, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
        {"relative from by one up", true, true, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform(c.name, c.current);
        TweenSettings settings;
        settings.AddPosition(c.relative, c.given);
        Start(t, settings, c.from);
        Frames(1, 0.5f);
        // Both directions of one stretch share this midpoint, (1, 2, 0) for the first two cases.
        // It proves which stretch is covered, and the check at the end proves the direction.
        ExpectNear(t->position(), (c.start + c.end) * 0.5f);
        Frames(1, 0.5f);
        ExpectNear(t->position(), c.end);
    }
}

TEST_F(TweenChannelTest, LocalPositionIsInTheParentsSpace) {
    // With the parent at x = 10, neither turned nor scaled, the child's world position is its
    // local one plus (10, 0, 0). A channel that wrote (0, 2, 0) as a world position would leave
    // the local x at -10 and fail both checks.
    Transform* parent = MakeTransform("Parent", {10, 0, 0});
    Transform* child = MakeTransform("Child");
    child->SetParent(parent, false);
    TweenSettings settings;
    settings.AddLocalPosition(false, {0, 2, 0});
    Start(child, settings);
    Frames(2, 0.5f);
    ExpectNear(child->localPosition(), {0, 2, 0});
    ExpectNear(child->position(), {10, 2, 0});
}

// halfway and end are written as Euler angles but compared as rotations, so whole turns drop out:
// an end of 720 degrees is listed as 0.
struct RotationCase {
    const char* name;
    bool eulerAngles;
    bool relative;
    Vector3 current;
    Vector3 given;
    Vector3 halfway;
    Vector3 end;
};

// The same numbers give different paths. As a rotation, 350 to 10 goes up through 360, so halfway
// is 0; as Euler angles the numbers themselves are interpolated, and halfway is (350 + 10) / 2 =
// 180. The relative case adds to the current angle: 30 + 90 = 120 at the end and 30 + 45 = 75 in
// the middle.
TEST_F(TweenChannelTest, RotationsTurnTheShortWayAndEulerAnglesUnwrapped) {
    const std::vector<RotationCase> cases = {
        {"rotation 350 to 10 turns +20", false, false, {0, 350, 0}, {0, 10, 0}, {0, 0, 0}, {0, 10, 0}},
        {"euler angles 350 to 10 turn -340", true, false, {0, 350, 0}, {0, 10, 0}, {0, 180, 0}, {0, 10, 0}},
        {"relative rotation by 90", false, true, {0, 30, 0}, {0, 90, 0}, {0, 75, 0}, {0, 120, 0}},
        {"euler angles to 720 turn twice", true, false, {0, 0, 0}, {0, 720, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform(c.name);
        t->set_eulerAngles(c.current);
        TweenSettings settings;
        if (c.eulerAngles)
            settings.AddEulerAngles(c.relative, c.given);
        else
            settings.AddEulerRotation(c.relative, c.given);
        Start(t, settings);
        Frames(1, 0.5f);
        // The angle between two rotations does not depend on how they are written, so 360 and 0
        // degrees count as one pose. Comparing eulerAngles number by number could fail on equal
        // rotations.
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(c.halfway)), 0.5f);
        Frames(1, 0.5f);
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(c.end)), 0.5f);
    }
}

// The 720 case in the table has the same pose at its start, middle and end, so it cannot tell two
// turns from none. A quarter of the time gives 0.25 * 720 = 180 degrees, which a channel that
// first wrapped 720 to 0 would miss.
TEST_F(TweenChannelTest, EulerAnglesQuarterWayToSevenTwentyIsHalfATurn) {
    Transform* t = MakeTransform("Spinner");
    TweenSettings settings;
    settings.AddLocalEulerAngles(false, {0, 720, 0});
    Start(t, settings);
    Frames(1, 0.25f);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 180, 0)), 0.5f);
}

// At half time the BackOut ease has already passed 1, so the position lies beyond its end at x =
// 1. The quaternion channel has to stop at its end: an overshoot of just 5 percent of the 90
// degree turn would be 4.5 degrees, well outside the tolerance of half a degree.
TEST_F(TweenChannelTest, OvershootingEasesOvershootPositionsButNotQuaternions) {
    Transform* moved = MakeTransform("Moved");
    Transform* turned = MakeTransform("Turned");
    const Quaternion end = Quaternion::Euler(0, 90, 0);
    TweenSettings move;
    move.SetEaseKind(EaseKind::BackOut).AddPosition(false, {1, 0, 0});
    TweenSettings turn;
    turn.SetEaseKind(EaseKind::BackOut).AddRotation(false, end);
    Start(moved, move);
    Start(turned, turn);
    Frames(1, 0.5f);
    EXPECT_GT(moved->position().x, 1.05f);
    EXPECT_LT(Quaternion::Angle(turned->rotation(), end), 0.5f);
}

// Both turns are about y, so they simply add up: 30 + 45 = 75 degrees, whichever is applied first.
// The transform has no parent, so setting the world rotation also sets the local start value.
TEST_F(TweenChannelTest, RelativeQuaternionRotationTurnsFromTheStart) {
    Transform* t = MakeTransform("Turned");
    t->set_rotation(Quaternion::Euler(0, 30, 0));
    TweenSettings settings;
    settings.AddLocalRotation(true, Quaternion::Euler(0, 45, 0));
    Start(t, settings);
    Frames(2, 0.5f);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 75, 0)), 0.5f);
}

// The second tween builds on the result of the first, which must have finished. A relative scale
// is added, not multiplied: (3, 3, 3) plus (1, 0, 0) is (4, 3, 3), while a product would be (3, 0,
// 0).
TEST_F(TweenChannelTest, ScaleIsLocal) {
    Transform* t = MakeTransform("Grown");
    TweenSettings uniform;
    uniform.AddUniformScale(false, 3.0f);
    Start(t, uniform);
    Frames(2, 0.5f);
    ExpectNear(t->localScale(), {3, 3, 3});

    TweenSettings relative;
    relative.AddScale(true, {1, 0, 0});
    Start(t, relative);
    Frames(2, 0.5f);
    ExpectNear(t->localScale(), {4, 3, 3});
}

// The length of moved also decides how many updates are run, so it must equal duration / 0.25: 4
// entries for 1 s, 8 for 2 s and 3 for 0.75 s. Otherwise the checks for the restored pose would
// not fall on the tween's end.
struct ShakeCase {
    const char* name;
    // Counted in updates, not seconds.
    int frameInterval;
    float duration;
    // Whether each update of 0.25 s moved the transform.
    std::vector<bool> moved;
};

// With an interval of 3, updates 3 and 6 shake and the ones between leave the transform where it
// is. Update 8 is no multiple of 3, yet it moves because finishing puts the start pose back. With
// an interval of 2 over 0.75 s, update 2 shakes and update 3 restores.
TEST_F(TweenChannelTest, ShakeMovesEveryIntervalAndAlwaysRestoresAtTheEnd) {
    const std::vector<ShakeCase> cases = {
        {"every update", 1, 1.0f, {true, true, true, true}},
        {"every third update", 3, 2.0f, {false, false, true, false, false, true, false, true}},
        {"every second update, finishing on an odd one", 2, 0.75f, {false, true, true}},
    };
    // Three different values, none of them 0, so a restore to the origin or a mixed-up component
    // would show.
    const Vector3 start(1, 2, 3);
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform(c.name, start);
        TweenSettings settings;
        settings.AddShake(ShakeParts::Position | ShakeParts::Rotation | ShakeParts::Scale, c.frameInterval, false,
                          {0.5f, 0.5f, 0.5f});
        TweenManager::To(t, c.duration, settings);
        Vector3 previous = t->position();
        for (size_t i = 0; i < c.moved.size(); ++i) {
            SCOPED_TRACE("update " + std::to_string(i + 1));
            Frames(1, 0.25f);
            Vector3 now = t->position();
            // Compared exactly, so the smallest shift counts as a move and an idle update must
            // leave the position untouched.
            bool moved = now.x != previous.x || now.y != previous.y || now.z != previous.z;
            EXPECT_EQ(moved, c.moved[i]);
            previous = now;
        }
        // Exact again: the start position has to be put back as it was. Adding and subtracting
        // random offsets could leave a rounding error behind.
        EXPECT_EQ(t->position().x, start.x);
        EXPECT_EQ(t->position().y, start.y);
        EXPECT_EQ(t->position().z, start.z);
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.01f);
        ExpectNear(t->localScale(), {1, 1, 1}, 0.0f);
    }
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value beyond the int range
// is clamped, as 1e20 to the largest int, and NaN becomes 0; a plain cast of either would be
// undefined behaviour.
TEST_F(TweenChannelTest, IntChannelRoundsHalfToEven) {
    struct Case {
        float value;
        int expected;
    };
    const std::vector<Case> cases = {{2.5f, 2},         {3.5f, 4},   {-2.5f, -2},
                                     {0.4f, 0},         {-0.6f, -1}, {1e20f, std::numeric_limits<int>::max()},
                                     {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundTweenedInt(c.value), c.expected) << c.value;

    // The same rounding seen through a running tween: halfway from 0 to 5 is 2.5, which is written
    // as 2, where rounding halves away from zero would write 3.
    TweenProbe* probe = MakeProbe();
    TweenSettings settings;
    settings.AddInt("count", 5, false);
    Start(probe, settings);
    Frames(1, 0.5f);
    EXPECT_EQ(probe->count, 2);
    Frames(1, 0.5f);
    EXPECT_EQ(probe->count, 5);
}

// One tween carries six channels, which advance together on the same clock. The relative weights
// start at 0 and end at 0 + 1, so their midpoint is 0.5, just as for an absolute end value of 1.
TEST_F(TweenChannelTest, NamedMembersOfEveryKind) {
    TweenProbe* probe = MakeProbe();
    // The default tint is white, which would put the midpoint at (1, 0.75, 0.5, 1). Starting from
    // all zeros makes it half of the given colour, (0.5, 0.25, 0, 0.5), with alpha animated too.
    probe->tint = Color(0, 0, 0, 0);
    TweenSettings settings;
    settings.AddFloat("level", false, 4.0f)
        .AddVector2("offset", false, {2, -2})
        .AddVector3("point", false, {0, 0, 6})
        .AddVector4("weights", true, {1, 1, 1, 1})
        .AddColor("tint", false, Color(1, 0.5f, 0, 1))
        .AddVector3("anchor", false, {2, 2, 2});
    auto tween = Start(probe, settings);
    // A name that does not resolve drops its channel, so the count is settled first; the value
    // checks would mean little with a channel gone.
    ASSERT_EQ(tween->channels().size(), 6u);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(probe->level, 2.0f);
    EXPECT_EQ(probe->offset, Vector2(1, -1));
    EXPECT_EQ(probe->point, Vector3(0, 0, 3));
    EXPECT_EQ(probe->weights, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(probe->tint, Color(0.5f, 0.25f, 0, 0.5f));
    Frames(1, 0.5f);
    EXPECT_EQ(probe->anchor(), Vector3(2, 2, 2));
    // A lower bound of one write for each of the two updates; further writes through the setter
    // are allowed.
    EXPECT_GE(probe->anchorWrites, 2);
}

struct ComponentCase {
    const char* name;
    // A pointer to the adding method, so that the three methods, which share one signature, can
    // run through the same loop.
    TweenSettings& (TweenSettings::*add)(const std::string&, bool, float);
    Vector3 halfway;
    Vector3 end;
};

// The y case shows the rule: y goes from 2 to 10 and is 6 halfway, while x stays 1 until it is set
// to -7 and then keeps that value. In the x case the channel owns x, so the -7 is overwritten by
// 10.
TEST_F(TweenChannelTest, Vector3ComponentLeavesTheOtherComponentsToTheMember) {
    // From (1, 2, 3) towards 10 in one component; halfway the member's x is
    // set to -7 from outside, which the channel keeps unless it owns x.
    const std::vector<ComponentCase> cases = {
        {"x", &TweenSettings::AddVector3X, {5.5f, 2, 3}, {10, 2, 3}},
        {"y", &TweenSettings::AddVector3Y, {1, 6, 3}, {-7, 10, 3}},
        {"z", &TweenSettings::AddVector3Z, {1, 2, 6.5f}, {-7, 2, 10}},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenProbe* probe = MakeProbe();
        probe->point = {1, 2, 3};
        TweenSettings settings;
        (settings.*c.add)("point", false, 10.0f);
        Start(probe, settings);
        Frames(1, 0.5f);
        EXPECT_EQ(probe->point, c.halfway);
        // This has to happen between the two updates. A channel that remembered the whole vector
        // from its start would write x back to 1 here, while one that reads the member again
        // before each write keeps the -7.
        probe->point.x = -7;
        Frames(1, 0.5f);
        EXPECT_EQ(probe->point, c.end);
    }
}

// An unknown name costs only its own channel: the tween still starts with the one for level, and
// the warning names both the member and the type.
TEST_F(TweenChannelTest, MissingMemberKeepsTheChannelOut) {
    TweenProbe* probe = MakeProbe();
    TweenSettings settings;
    settings.AddFloat("nothing", false, 1.0f).AddFloat("level", false, 1.0f);
    auto tween = Start(probe, settings);
    EXPECT_EQ(tween->channels().size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Warning, "No writable member 'nothing' on TweenProbe"), 1);
}

// A from tween writes its start values inside the call that creates it. Otherwise the target would
// show its old values until the next update.
TEST_F(TweenChannelTest, FromTweensOfValuesStartAtTheGivenValueAtOnce) {
    TweenProbe* probe = MakeProbe();
    probe->offset = {1, 1};
    probe->weights = {1, 1, 1, 1};
    probe->tint = Color::black();
    TweenSettings settings;
    settings.AddVector2("offset", false, {5, 5})
        .AddVector4("weights", false, {9, 9, 9, 9})
        .AddColor("tint", false, Color::red());
    Start(probe, settings, true);
    // No frame has been run yet, so these values can only come from starting the tween.
    EXPECT_EQ(probe->offset, Vector2(5, 5));
    EXPECT_EQ(probe->weights, Vector4(9, 9, 9, 9));
    EXPECT_EQ(probe->tint, Color::red());
    Frames(2, 0.5f);
    EXPECT_EQ(probe->offset, Vector2(1, 1));
    EXPECT_EQ(probe->tint, Color::black());
}

// The first half takes x from 0 to 0.5. SetEndValue then makes that place the new start, so the
// motion goes on from there without a jump, and the remaining half second still ends exactly at
// the new end value.
TEST_F(TweenChannelTest, SetEndValueHeadsForTheNewValueFromHere) {
    Transform* t = MakeTransform("Mover");
    TweenSettings settings;
    settings.AddPosition(false, {1, 0, 0});
    auto tween = Start(t, settings);
    tween->set_autoRemove(false);
    Frames(1, 0.5f);
    // The tween holds its channels by their base type, and SetEndValue with a vector belongs to
    // the vector channels, so the cast must succeed before the test can go on.
    auto* channel = dynamic_cast<Vector3ChannelBase*>(tween->channels()[0].get());
    ASSERT_NE(channel, nullptr);
    channel->SetEndValue({0, 4, 0});
    ExpectNear(channel->startValue(), {0.5f, 0, 0});
    Frames(1, 0.5f);
    ExpectNear(t->position(), {0, 4, 0});
}

struct MaterialCase {
    const char* name;
    int target;  // 0 game object, 1 transform, 2 renderer, 3 the material itself
};

// Whichever object is given, the channel has to find a material. Through a game object, transform
// or renderer it animates the renderer's own instance, so other users of the shared asset keep
// their colour; a material given directly is changed itself.
TEST_F(TweenChannelTest, MaterialColourAnimatesTheRenderersOwnMaterial) {
    const std::vector<MaterialCase> cases = {{"game object", 0}, {"transform", 1}, {"renderer", 2}, {"material", 3}};
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because the material case turns its asset red.
        auto* asset = world.Create<Material>("Unlit/Color");
        asset->SetColor("_Color", Color::white());
        GameObject* go = GameObject::Create(c.name);
        auto* renderer = go->AddComponent<Renderer>();
        renderer->set_sharedMaterial(asset);
        // The order matches the numbers in MaterialCase::target.
        Object* targets[] = {go, go->transform(), renderer, asset};
        TweenSettings settings;
        settings.AddMaterialColor("_Color", false, Color::red());
        TweenManager::To(targets[c.target], 1.0f, settings);
        Frames(2, 0.5f);
        Material* animated = c.target == 3 ? asset : renderer->material();
        EXPECT_EQ(animated->GetColor("_Color"), Color::red());
        // For the material case both names mean the same object, so there is no second material to
        // compare.
        if (c.target != 3) {
            EXPECT_NE(animated, asset);
            EXPECT_EQ(asset->GetColor("_Color"), Color::white());
        }
    }
}

// A target without a renderer makes the call itself throw, unlike a missing member, which is only
// logged and skipped.
TEST_F(TweenChannelTest, MaterialColourNeedsAMaterial) {
    GameObject* bare = GameObject::Create("Bare");
    TweenSettings settings;
    settings.AddMaterialColor("_Color", false, Color::red());
    EXPECT_THROW(TweenManager::To(bare, 1.0f, settings), std::invalid_argument);
}

struct PathCase {
    const char* name;
    std::vector<Vector3> nodes;
};

// The expected points come from the path itself, so this checks that tween time is passed on as a
// fraction of the path: 0.25 s of 1 s is the point at 0.25. The start at (9, 9, 9) lies off the
// paths and shows that an absolute path ignores where the transform stood.
TEST_F(TweenChannelTest, PathPositionMovesByArcLengthOnEverySolver) {
    const std::vector<PathCase> cases = {
        {"straight", {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}},
        {"quadratic Bezier", {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}}},
        {"cubic Bezier", {{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}}},
        {"Catmull-Rom", {{-1, 0, 0}, {0, 0, 0}, {1, 2, 0}, {3, 0, 0}, {4, 1, 0}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The straight and the quadratic case both have three nodes, so the flag is what separates
        // them; it is set for the name beginning with s. The other cases are told apart by their
        // number of nodes.
        auto path = std::make_shared<TweenPath>(c.nodes, c.nodes.size() == 3 && c.name[0] == 's');
        Transform* t = MakeTransform(c.name, {9, 9, 9});
        TweenSettings settings;
        settings.AddPathPosition(path, false, PathLookMode::None, nullptr);
        Start(t, settings);
        Frames(1, 0.25f);
        ExpectNear(t->position(), path->GetPointOnPath(0.25f));
        Frames(1, 0.25f);
        ExpectNear(t->position(), path->GetPointOnPath(0.5f));
        Frames(2, 0.25f);
        ExpectNear(t->position(), path->GetPointOnPath(1.0f));
    }
}

// The segments are 1 and 3 long, 4 in all. Half of that is 2: 1 to reach the corner and 1 more up
// the second segment, which gives (1, 1, 0). Giving each segment half the time would stop at the
// corner, (1, 0, 0).
TEST_F(TweenChannelTest, StraightPathHalfwayIsOneUnitIntoTheSecondSegment) {
    auto path = std::make_shared<TweenPath>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, true);
    Transform* t = MakeTransform("Walker");
    TweenSettings settings;
    settings.AddPathPosition(path, false, PathLookMode::None, nullptr);
    Start(t, settings);
    Frames(1, 0.5f);
    ExpectNear(t->position(), {1, 1, 0});
}

// On a path 4 long, the from tween is placed at (4, 0, 0) at once, has covered a quarter at 0.25 s
// and is at x = 3, and ends at the first node. The relative tween adds the path to its start: (0,
// 5, 0) + (4, 0, 0) = (4, 5, 0).
TEST_F(TweenChannelTest, PathFromTweensRunBackwardAndRelativeOnesOffsetTheStart) {
    auto path = std::make_shared<TweenPath>(std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}}, false);
    Transform* back = MakeTransform("Back", {9, 9, 9});
    TweenSettings from;
    from.AddPathPosition(path, false, PathLookMode::None, nullptr);
    TweenManager::From(back, 1.0f, from);
    ExpectNear(back->position(), {4, 0, 0});
    Frames(1, 0.25f);
    ExpectNear(back->position(), {3, 0, 0});
    Frames(3, 0.25f);
    ExpectNear(back->position(), {0, 0, 0});

    Transform* offset = MakeTransform("Offset", {0, 5, 0});
    TweenSettings relative;
    relative.AddPathPosition(path, true, PathLookMode::None, nullptr);
    Start(offset, relative);
    Frames(2, 0.5f);
    // Both tweens share one path object. If running it backward left it reversed, later users of
    // the path would run the wrong way.
    EXPECT_FALSE(path->isReversed());
    ExpectNear(offset->position(), {4, 5, 0});
}

TEST_F(TweenChannelTest, PathLookModes) {
    auto path = std::make_shared<TweenPath>(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}}, false);
    Transform* plain = MakeTransform("Plain");
    Transform* along = MakeTransform("Along");
    Transform* looking = MakeTransform("Looking");
    Transform* target = MakeTransform("Target", {5, 0, 10});
    TweenSettings none;
    // AtTarget without a target has nothing to look at, so the rotation must stay as it was.
    none.AddPathPosition(path, false, PathLookMode::AtTarget, nullptr);
    TweenSettings alongPath;
    alongPath.AddPathPosition(path, false, PathLookMode::AlongPath, nullptr);
    TweenSettings atTarget;
    atTarget.AddPathPosition(path, false, PathLookMode::AtTarget, target);
    TweenManager::To(plain, 2.0f, none);
    TweenManager::To(along, 2.0f, alongPath);
    TweenManager::To(looking, 2.0f, atTarget);
    // Thirty steps of 1/30 s cover one of the two seconds, so the tweens are still running and the
    // movers are near (5, 0, 0).
    Frames(30, 1.0f / 30.0f);

    EXPECT_LT(Quaternion::Angle(plain->rotation(), Quaternion::identity()), 0.01f);
    // The bounds leave some room for the turn: a dot product of 0.95 allows about 18 degrees
    // between the directions, and 0.99 about 8.
    EXPECT_GT(Vector3::Dot(along->forward(), Vector3::right()), 0.95f);
    Vector3 toTarget = (target->position() - looking->position()).normalized();
    EXPECT_GT(Vector3::Dot(looking->forward(), toTarget), 0.99f);
}

// The path only yields points; the channel decides what they mean, here a local scale and a named
// member. Halfway between (1, 1, 1) and (3, 3, 3) is (2, 2, 2) for both.
TEST_F(TweenChannelTest, PathScaleAndPathVector3) {
    auto path = std::make_shared<TweenPath>(std::vector<Vector3>{{1, 1, 1}, {3, 3, 3}}, false);
    Transform* t = MakeTransform("Grown");
    TweenProbe* probe = MakeProbe();
    TweenSettings scale;
    scale.AddPathScale(path, false);
    TweenSettings point;
    point.AddPathVector3("point", path, false);
    Start(t, scale);
    Start(probe, point);
    Frames(1, 0.5f);
    ExpectNear(t->localScale(), {2, 2, 2});
    ExpectNear(probe->point, {2, 2, 2});
}

struct EqualityCase {
    const char* name;
    std::shared_ptr<TweenChannel> a;
    std::shared_ptr<TweenChannel> b;
    bool equal;
};

// Channels are equal when they animate the same thing, whatever values they carry: two z channels
// on point match although one is relative and their values differ. World and local space count as
// different, and a path position matches a world position. Named channels go by name even across
// value types, but x and y of one vector differ, while a component matches the whole vector.
TEST(TweenChannelEquality, KindsSpacesPartsAndNames) {
    auto path = std::make_shared<TweenPath>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}, false);
    const Vector3 v(1, 2, 3);
    // The helpers build a new channel on each call, so an equal result cannot come from comparing
    // an object with itself.
    auto position = [&](bool local) { return std::make_shared<PositionChannel>(false, v, local); };
    auto euler = [&](bool local) { return std::make_shared<EulerAnglesChannel>(false, v, local); };
    auto rotation = [&](bool local) { return std::make_shared<RotationChannel>(false, v, local); };
    auto quaternion = [&](bool local) {
        return std::make_shared<QuaternionRotationChannel>(false, Quaternion::identity(), local);
    };
    auto shake = [&](ShakeParts parts) { return std::make_shared<ShakeChannel>(parts, 1, false, v); };
    auto pathPosition = std::make_shared<PathPositionChannel>(path, false, PathLookMode::None, nullptr);
    const std::vector<EqualityCase> cases = {
        {"position, same space", position(false), position(false), true},
        {"position, world and local", position(false), position(true), false},
        {"position and path position, world", position(false), pathPosition, true},
        {"local position and path position", position(true), pathPosition, false},
        {"Euler angles and rotation, world", euler(false), rotation(false), true},
        {"Euler angles local, rotation world", euler(true), rotation(false), false},
        {"rotation and quaternion rotation", rotation(false), quaternion(false), false},
        {"quaternion rotation, both local", quaternion(true), quaternion(true), true},
        {"quaternion rotation, local and world", quaternion(true), quaternion(false), false},
        {"scale and path scale", std::make_shared<ScaleChannel>(false, v),
         std::make_shared<PathScaleChannel>(path, false), true},
        {"shake, same parts", shake(ShakeParts::Position), shake(ShakeParts::Position), true},
        {"shake, other parts", shake(ShakeParts::Position), shake(ShakeParts::Scale), false},
        {"material colour, same property", std::make_shared<MaterialColorChannel>("_Color", false, Color()),
         std::make_shared<MaterialColorChannel>("_Color", true, Color()), true},
        {"material colour, other property", std::make_shared<MaterialColorChannel>("_Color", false, Color()),
         std::make_shared<MaterialColorChannel>("_Tint", false, Color()), false},
        {"named channels of other kinds, same name", std::make_shared<FloatChannel>("level", false, 1.0f),
         std::make_shared<Vector3Channel>("level", false, v), true},
        {"named channels, other names", std::make_shared<FloatChannel>("level", false, 1.0f),
         std::make_shared<FloatChannel>("count", false, 1.0f), false},
        {"other components of one vector", std::make_shared<Vector3XChannel>("point", false, 1.0f),
         std::make_shared<Vector3YChannel>("point", false, 1.0f), false},
        {"same component of one vector", std::make_shared<Vector3ZChannel>("point", false, 1.0f),
         std::make_shared<Vector3ZChannel>("point", true, 2.0f), true},
        {"same component of other vectors", std::make_shared<Vector3XChannel>("point", false, 1.0f),
         std::make_shared<Vector3XChannel>("anchor", false, 1.0f), false},
        {"component and whole vector", std::make_shared<Vector3YChannel>("point", false, 1.0f),
         std::make_shared<Vector3Channel>("point", false, v), true},
        {"colour member and material colour", std::make_shared<ColorChannel>("tint", false, Color()),
         std::make_shared<MaterialColorChannel>("tint", false, Color()), false},
        {"named vector and position", std::make_shared<Vector3Channel>("point", false, v), position(false), false},
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked both ways round because Equals is called on the left channel, and two different
        // channel types must give the same answer from either side.
        EXPECT_EQ(c.a->Equals(*c.b), c.equal);
        EXPECT_EQ(c.b->Equals(*c.a), c.equal);
    }
}

}  // namespace
}  // namespace game
