/*
 * Runs the TweenExtensions helpers against live transforms and a material and checks where the
 * values stand after given amounts of frame time. The helpers return tweens that are already
 * running, so a test starts one, lets Frames pass simulated time and then reads the target. One
 * table covers the transform operations with a start function and an end check for each row;
 * separate tests look at when a start value is read, how a shake ends and how colours fade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/tween/Tween.h"
#include "game/tween/TweenExtensions.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

class TweenExtensionsTest : public TweenWorldTest {};

// One row of the table: start launches a tween on the given transform and returns it, and atEnd
// judges that same transform once the tween's full second has passed.
struct OperationCase {
    const char* name;
    std::function<std::shared_ptr<Tween>(Transform*)> start;
    std::function<bool(Transform*)> atEnd;
};

TEST_F(TweenExtensionsTest, TransformOperationsReachTheirValues) {
    auto near = [](const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-3f; };
    // Compares by the angle between the two rotations and not by component, because a quaternion
    // and its negation describe the same rotation.
    auto turned = [](const Quaternion& a, const Vector3& euler) {
        return Quaternion::Angle(a, Quaternion::Euler(euler)) < 0.5f;
    };
    // The end checks capture near and turned by reference, so the table must not outlive this test
    // body.
    const std::vector<OperationCase> cases = {
        {"MoveTo",
         [](Transform* t) {
             return TweenExtensions::MoveTo(t, false, 1, {1, 2, 3});
         },
         [&](Transform* t) {
             return near(t->position(), {1, 2, 3});
         }},
        {"MoveTo relative",
         [](Transform* t) {
             return TweenExtensions::MoveTo(t, true, 1, {1, 0, 0});
         },
         [&](Transform* t) {
             // A relative target is an offset from the start: (5, 5, 5) plus (1, 0, 0) gives (6,
             // 5, 5).
             return near(t->position(), {6, 5, 5});
         }},
        {"LocalMoveTo",
         [](Transform* t) {
             return TweenExtensions::LocalMoveTo(t, false, 1, {0, 1, 0});
         },
         [&](Transform* t) {
             return near(t->localPosition(), {0, 1, 0});
         }},
        {"ScaleTo", [](Transform* t) { return TweenExtensions::ScaleTo(t, false, 1, Vector3(2, 3, 4)); },
         [&](Transform* t) {
             return near(t->localScale(), {2, 3, 4});
         }},
        {"ScaleTo uniform", [](Transform* t) { return TweenExtensions::ScaleTo(t, false, 1, 2.0f); },
         [&](Transform* t) {
             return near(t->localScale(), {2, 2, 2});
         }},
        {"RotateTo",
         [](Transform* t) {
             return TweenExtensions::RotateTo(t, false, 1, {0, 90, 0});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 90, 0});
         }},
        {"LocalRotateTo",
         [](Transform* t) {
             return TweenExtensions::LocalRotateTo(t, false, 1, {30, 0, 0});
         },
         [&](Transform* t) {
             return turned(t->localRotation(), {30, 0, 0});
         }},
        {"EulerAnglesTo",
         [](Transform* t) {
             return TweenExtensions::EulerAnglesTo(t, false, 1, {0, 0, 45});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 0, 45});
         }},
        {"LocalEulerAnglesTo",
         [](Transform* t) {
             return TweenExtensions::LocalEulerAnglesTo(t, false, 1, {0, 60, 0});
         },
         [&](Transform* t) {
             return turned(t->localRotation(), {0, 60, 0});
         }},
        {"MoveFrom",
         [](Transform* t) {
             return TweenExtensions::MoveFrom(t, false, 1, {0, 0, 0});
         },
         [&](Transform* t) {
             // The From operations take the given value as the start and come back to what the
             // transform had before, so (0, 0, 0) never shows up in the expected end.
             return near(t->position(), {5, 5, 5});
         }},
        {"LocalMoveFrom",
         [](Transform* t) {
             return TweenExtensions::LocalMoveFrom(t, false, 1, {0, 0, 0});
         },
         [&](Transform* t) {
             return near(t->position(), {5, 5, 5});
         }},
        {"ScaleFrom",
         [](Transform* t) {
             return TweenExtensions::ScaleFrom(t, false, 1, {5, 5, 5});
         },
         [&](Transform* t) {
             // MakeTransform sets just a position, so the scale to come back to is the new
             // transform's own (1, 1, 1).
             return near(t->localScale(), {1, 1, 1});
         }},
        {"RotateFrom",
         [](Transform* t) {
             return TweenExtensions::RotateFrom(t, false, 1, {0, 90, 0});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 0, 0});
         }},
        {"LocalRotateFrom",
         [](Transform* t) {
             return TweenExtensions::LocalRotateFrom(t, false, 1, {0, 90, 0});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 0, 0});
         }},
        {"EulerAnglesFrom",
         [](Transform* t) {
             return TweenExtensions::EulerAnglesFrom(t, false, 1, {0, 90, 0});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 0, 0});
         }},
        {"LocalEulerAnglesFrom",
         [](Transform* t) {
             return TweenExtensions::LocalEulerAnglesFrom(t, false, 1, {0, 90, 0});
         },
         [&](Transform* t) {
             return turned(t->rotation(), {0, 0, 0});
         }},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A transform of its own keeps one row's result out of the next. Starting away from the
        // origin lets a relative move and a From move give ends that differ from the plain values
        // passed in.
        Transform* t = MakeTransform(c.name, {5, 5, 5});
        auto tween = c.start(t);
        // Stops the test here on null, since the lines below dereference the tween.
        ASSERT_TRUE(tween);
        EXPECT_EQ(tween->iterations(), 1);
        EXPECT_FLOAT_EQ(tween->delay(), 0.0f);
        // With one iteration and no delay, two frames of 0.5 s use up the 1 s duration exactly.
        Frames(2, 0.5f);
        EXPECT_TRUE(c.atEnd(t));
    }
}

TEST_F(TweenExtensionsTest, RelativeMoveStartsWhereTheTransformIsAtTheFirstUpdate) {
    Transform* t = MakeTransform("Mover", {1, 0, 0});
    TweenExtensions::MoveTo(t, true, 1.0f, {0, 2, 0});
    // Moves the target after the tween is made but before any frame. The start is read at the
    // first update, so the end is (3, 0, 0) + (0, 2, 0) = (3, 2, 0); a start read at creation
    // would give (1, 2, 0).
    t->set_position({3, 0, 0});
    Frames(2, 0.5f);
    EXPECT_EQ(t->position(), Vector3(3, 2, 0));
}

TEST_F(TweenExtensionsTest, ShakeReturnsToTheStart) {
    Transform* t = MakeTransform("Shaken", {1, 1, 1});
    auto tween = TweenExtensions::Shake(t, ShakeParts::Position, 1, true, 1.0f, {1, 1, 1});
    Frames(1, 0.25f);
    // A quarter of the way through, the shake must have displaced the transform.
    EXPECT_NE(t->position(), Vector3(1, 1, 1));
    // These three frames complete the 1 s, by which time no offset may remain.
    Frames(3, 0.25f);
    EXPECT_EQ(t->position(), Vector3(1, 1, 1));
}

TEST_F(TweenExtensionsTest, ColorFromShowsTheColourAtOnceAndFadesBack) {
    auto* material = world.Create<Material>("Unlit/Color");
    material->SetColor("_Color", Color::white());
    TweenExtensions::ColorFrom(material, "_Color", 1.0f, Color::black());
    // No frame has run yet: the start colour is written by the call itself, so the white set above
    // is not shown for a frame before the fade begins.
    EXPECT_EQ(material->GetColor("_Color"), Color::black());
    Frames(1, 0.5f);
    // Halfway from black back to white, the colour channels stand at 0 + (1 - 0) * 0.5 = 0.5,
    // while alpha is 1 at both ends and stays there.
    EXPECT_EQ(material->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    Frames(1, 0.5f);
    EXPECT_EQ(material->GetColor("_Color"), Color::white());

    // The fade from black has used its full second, so this tween has the property to itself and
    // runs from white to red.
    TweenExtensions::ColorTo(material, "_Color", 1.0f, Color::red());
    Frames(2, 0.5f);
    EXPECT_EQ(material->GetColor("_Color"), Color::red());
}

}  // namespace
}  // namespace game
