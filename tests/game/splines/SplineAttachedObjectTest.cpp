/*
 * Places riders on splines and checks how parameter, offset and transform depend on each other.
 * Setting the parameter moves the object, while attaching or setting a world position derives the
 * parameter from where the object is. Spline changes reach a rider through SplineEvents or,
 * without them, through polling, and the tests count placements and heard events to show that
 * subscriptions are neither doubled nor left behind. Options such as offsetFromPosition are set
 * after the rider is made but before the first frame, so that its start sees them.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/ISplineShapingListener.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineTestSupport.h"
#include "game/splines/SplineWalkOffset.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

// Counts the placements: each one asks for the offset once.
class CountingRider : public SplineAttachedObject {
    ENGINE_OBJECT(CountingRider, SplineAttachedObject)
public:
    // Mutable because GetOffset is const yet has to count its calls.
    mutable int placements = 0;
    Vector3 GetOffset(const Vector3& point) const override {
        ++placements;
        return SplineAttachedObject::GetOffset(point);
    }
};

// Stands in for any component on the rider's object that wants to hear about the end of shaping;
// it does not subscribe itself.
class ShapingEar : public MonoBehaviour, public ISplineShapingListener {
    ENGINE_OBJECT(ShapingEar, MonoBehaviour)
public:
    int heard = 0;
    void OnSplineShapingFinished() override { ++heard; }
};

ENGINE_REGISTER(CountingRider) {}
ENGINE_REGISTER(ShapingEar) {}

class SplineAttachedObjectTest : public testing_support::WorldTest {
protected:
    // Logging is switched on so that the warning counted in the alignment test is recorded in
    // every build type. The setting is static, so the destructor puts it back to follow the build
    // type.
    SplineAttachedObjectTest() { DebugLogger::set_Enabled(true); }
    ~SplineAttachedObjectTest() override { DebugLogger::set_Enabled(Debug::isDebugBuild()); }

    // A flat straight spline along x from 0 to 10.
    Spline* MakeLine() { return MakeSpline({{0, 0, 0}, {10, 0, 0}}, Spline::InterpolationMode::Linear); }

    // The position is set before the spline, because attaching derives the parameter from where
    // the object stands.
    template <class T = SplineAttachedObject>
    T* MakeRider(Spline* spline, const Vector3& at) {
        GameObject* go = GameObject::Create("Rider");
        go->transform()->set_position(at);
        auto* rider = go->AddComponent<T>();
        rider->SetSpline(spline, false);
        return rider;
    }

    // Moves all nodes first and updates the spline once, so the rider reacts to the finished shape
    // and not to one with only some nodes moved.
    static void MoveNodes(Spline* spline, const Vector3& by) {
        for (const auto& node : spline->nodes) node->transform()->set_position(node->transform()->position() + by);
        spline->UpdateSpline();
    }

    testing_support::TempDataFolder data;
};

// The line is 10 long, so the stored parameter times 10 is x, and the offset adds 1 to y. The
// stored value is the clamped one: 1.5 becomes 1 and lands on the end at x 10.
TEST_F(SplineAttachedObjectTest, ParameterClampsAndPlaces) {
    Spline* line = MakeLine();
    auto* rider = MakeRider(line, {2, 0, 0});
    rider->offset = {0, 1, 0};
    struct Case {
        const char* name;
        float set;
        float stored;
        Vector3 at;
    };
    const Case cases[] = {
        {"past the end", 1.5f, 1.0f, {10, 1, 0}},
        {"before the start", -0.2f, 0.0f, {0, 1, 0}},
        {"inside", 0.35f, 0.35f, {3.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rider->set_Parameter(c.set);
        EXPECT_EQ(rider->Parameter(), c.stored);
        ExpectNear(rider->transform()->position(), c.at, 1e-4f);
    }
    // With this off the parameter is stored but the object stays at x 3.5, where the last case
    // left it.
    rider->updateOnParameterChange = false;
    rider->set_Parameter(0.9f);
    SCOPED_TRACE("placed only when asked");
    ExpectNear(rider->transform()->position(), {3.5f, 1, 0}, 1e-4f);

    rider->updateOnParameterChange = true;
    // Distances are clamped like parameters: 25 on a line of 10 gives 1, while 2.5 gives 0.25.
    rider->SetDistance(25.0f);
    EXPECT_EQ(rider->Parameter(), 1.0f);
    rider->SetDistance(2.5f);
    EXPECT_NEAR(rider->Parameter(), 0.25f, 1e-6f);
    EXPECT_NEAR(rider->Distance(), 2.5f, 1e-5f);
    ExpectNear(rider->TargetPosition(), {2.5f, 1, 0}, 1e-4f);
    ExpectNear(rider->PositionOnSpline(), {2.5f, 0, 0}, 1e-4f);
}

// The rider starts 1 above the line. When the nodes rise by 2 it should end at y 3 if it follows,
// and stay at y 1 if it has neither events nor polling. The second case shows that
// followSplineChanges governs only the polling.
TEST_F(SplineAttachedObjectTest, KeepsItsHeightThroughReshapes) {
    struct Case {
        const char* name;
        bool withEvents;
        bool followSplineChanges;
        bool follows;
    };
    const Case cases[] = {
        {"events, following", true, true, true},
        {"events tell even when not following", true, false, true},
        {"polling", false, true, true},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own world, so riders and splines of an earlier case take no part in
        // its frames.
        engine::World fresh;
        Spline* line = MakeLine();
        if (c.withEvents) line->gameObject()->AddComponent<SplineEvents>();
        auto* rider = MakeRider(line, {3, 1, 0});
        rider->offsetFromPosition = true;
        rider->followSplineChanges = c.followSplineChanges;
        fresh.Run(2, 0.02f);
        // The search's float distances resolve an off-curve point to about 1e-3.
        ExpectNear(rider->offset, {0, 1, 0}, 1e-3f);
        EXPECT_NEAR(rider->Parameter(), 0.3f, 1e-4f);
        ExpectNear(rider->transform()->position(), {3, 1, 0}, 1e-4f);

        MoveNodes(line, {0, 2, 0});
        fresh.Run(2, 0.02f);
        ExpectNear(rider->transform()->position(), c.follows ? Vector3{3, 3, 0} : Vector3{3, 1, 0}, 1e-3f);
    }
}

// The rotation offset is derived at the start from the current rotation and the spline's
// orientation. Applying it to that same orientation must give the starting rotation back, so the
// first alignment does not turn the object.
TEST_F(SplineAttachedObjectTest, RotationOffsetFromCurrentKeepsTheRotationItStartsWith) {
    Spline* arch = MakeSpline({{0, 0, 0}, {5, 3, 0}, {10, 0, 0}});
    const Quaternion start = Quaternion::Euler(10, 20, 30);
    auto* rider = MakeRider(arch, arch->GetPositionOnSpline(0.3f));
    rider->transform()->set_rotation(start);
    rider->alignRotation = true;
    rider->rotationOffsetFromCurrent = true;
    Frames(1);
    // Compared as an angle between rotations, since different Euler angles can describe the same
    // one.
    EXPECT_LT(Quaternion::Angle(rider->transform()->rotation(), start), 0.05f);
    const Vector3 aligned = rider->ApplyRotationOffset(rider->OrientationOnSpline());
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(aligned), start), 0.05f) << "the offset inverts the alignment";
}

// The result is x = offset x + orientation z, y = offset y, and z = offset z - orientation x,
// taken into 0 to 360. In the first case that is 5 + 40 = 45, then 10, then 15 - 20 = -5, which
// reads 355.
TEST_F(SplineAttachedObjectTest, RotationOffsetSwapsAndNegatesAngles) {
    Spline* line = MakeLine();
    auto* rider = MakeRider(line, {0, 0, 0});
    struct Case {
        const char* name;
        Vector3 rotationOffset;
        Vector3 euler;
        Vector3 expected;
    };
    const Case cases[] = {
        {"z into x, x negated into z", {5, 10, 15}, {20, 30, 40}, {45, 10, 355}},
        {"no offset", {0, 0, 0}, {10, 0, 0}, {0, 0, 350}},
        {"y of the orientation is not used", {0, 7, 0}, {0, 80, 0}, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rider->rotationOffset = c.rotationOffset;
        ExpectNear(rider->ApplyRotationOffset(Quaternion::Euler(c.euler)), c.expected, 1e-3f);
    }
}

TEST_F(SplineAttachedObjectTest, SettingTheSameSplineRederivesTheParameterWithoutSubscribingAgain) {
    Spline* line = MakeLine();
    auto* events = line->gameObject()->AddComponent<SplineEvents>();
    auto* rider = MakeRider<CountingRider>(line, {2, 0, 0});
    Frames(2);
    rider->transform()->set_position({7, 0, 0});
    // Moving the object alone leaves the parameter as it was; assigning the spline again makes the
    // rider read its position, x 7 on a line of 10.
    rider->set_Spline(line);
    EXPECT_NEAR(rider->Parameter(), 0.7f, 1e-4f);
    // Reset after the assignment, so that only placements caused by the event are counted. A
    // second subscription would place the rider twice.
    rider->placements = 0;
    events->RaiseSplineChanged();
    EXPECT_EQ(rider->placements, 1) << "one listener";
    EXPECT_EQ(rider->splineEvents(), events);
}

TEST_F(SplineAttachedObjectTest, StopsListeningWhileDisabledAndWhenGone) {
    GameController* controller = GameObject::Create("Game Controller")->AddComponent<GameController>();
    Spline* line = MakeLine();
    auto* events = line->gameObject()->AddComponent<SplineEvents>();
    auto* rider = MakeRider<CountingRider>(line, {2, 0, 0});
    auto* ear = rider->gameObject()->AddComponent<ShapingEar>();
    Frames(2);

    // The count covers both halves: no placement while disabled, then exactly one after enabling,
    // which shows that the rider subscribed again and only once.
    rider->placements = 0;
    rider->set_enabled(false);
    events->RaiseSplineChanged();
    EXPECT_EQ(rider->placements, 0);
    rider->set_enabled(true);
    events->RaiseSplineChanged();
    EXPECT_EQ(rider->placements, 1);

    events->RaiseShapingStarted();
    events->RaiseShapingFinished();
    EXPECT_EQ(ear->heard, 1) << "listeners on the object are registered at start";
    // Only the rider component is destroyed. The ear lives on with the object, so its unchanged
    // count shows that the rider took it off the events and not that it vanished too.
    Object::DestroyImmediate(rider);
    events->RaiseShapingStarted();
    events->RaiseShapingFinished();
    EXPECT_EQ(ear->heard, 1) << "taken off when the attached object goes";
    // Both start and finish pairs have run by now, so no walking lock may be left over.
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SplineAttachedObjectTest, AlignsToTheClosestPointKeepingAnOffset) {
    auto* lost = MakeRider(nullptr, {4, 4, 0});
    // Without a spline the alignment logs a warning and leaves the object where it is.
    lost->AlignToSpline();
    EXPECT_EQ(CountLogs(LogType::Warning, "on none"), 1);
    ExpectNear(lost->transform()->position(), {4, 4, 0}, 0.0f);

    Spline* line = MakeLine();
    auto* rider = MakeRider(line, {4, 3, 0});
    rider->offset = {0, 1, 0};
    // Sets a parameter that does not match x 4, so the test can tell that AlignToSpline uses the
    // closest point and neither reads nor writes the parameter.
    rider->set_Parameter(0.9f);
    rider->transform()->set_position({4, 3, 0});
    rider->AlignToSpline();
    ExpectNear(rider->transform()->position(), {4, 1, 0}, 1e-3f);
    EXPECT_NEAR(rider->Parameter(), 0.9f, 1e-6f) << "the parameter stays";

    auto* walkOffset = line->gameObject()->AddComponent<SplineWalkOffset>();
    walkOffset->offset = {0, 2, 0};
    walkOffset->additive = true;
    rider->transform()->set_position({6, 5, 0});
    rider->AlignToSpline();
    SCOPED_TRACE("the spline's walk offset, in place of its own");
    // The closest point is (6, 0, 0) and the walk offset lifts it by 2. If the rider's own offset
    // of 1 were added as well, y would be 3.
    ExpectNear(rider->transform()->position(), {6, 2, 0}, 1e-3f);
}

TEST_F(SplineAttachedObjectTest, MovesBetweenSplines) {
    Spline* line = MakeLine();
    Spline* high = MakeSpline({{0, 5, 0}, {10, 5, 0}}, Spline::InterpolationMode::Linear);
    auto* rider = MakeRider(line, {1, 0, 0});
    rider->SnapTo(SplinePosition(high, 0.4f));
    EXPECT_EQ(rider->Spline(), high);
    ExpectNear(rider->transform()->position(), {4, 5, 0}, 1e-4f);
    rider->SetSplineAndParameter(line, 0.6f);
    EXPECT_EQ(rider->Spline(), line);
    ExpectNear(rider->transform()->position(), {6, 0, 0}, 1e-4f);
    rider->offset = {0, 1, 0};
    // The given point only selects the place on the spline: x 8 gives 0.8, and the height of 4 is
    // replaced by the rider's offset of 1.
    rider->SetWorldPosition({8, 4, 0});
    EXPECT_NEAR(rider->Parameter(), 0.8f, 1e-4f);
    ExpectNear(rider->transform()->position(), {8, 1, 0}, 1e-3f);
}

// A rider without a spline reports the parameter -1 and an identity orientation, and
// UpdateTransform leaves it in place. Distance and TargetPosition need the spline itself and
// throw.
TEST_F(SplineAttachedObjectTest, WithoutASplineOnlyTheSafeQueriesAnswer) {
    auto* rider = MakeRider(nullptr, {1, 2, 3});
    rider->UpdateParameterFromPosition();
    EXPECT_EQ(rider->Parameter(), -1.0f);
    EXPECT_EQ(rider->OrientationOnSpline(), Quaternion::identity());
    rider->UpdateTransform();
    ExpectNear(rider->transform()->position(), {1, 2, 3}, 0.0f);
    EXPECT_THROW(rider->Distance(), NullReferenceError);
    EXPECT_THROW(rider->TargetPosition(), NullReferenceError);
}

TEST_F(SplineAttachedObjectTest, RefusesADisabledSplineBeforeChangingAnything) {
    Spline* line = MakeLine();
    Spline* off = MakeLine();
    off->set_enabled(false);
    auto* rider = MakeRider(line, {1, 0, 0});
    // The check comes before any assignment, so after the exception the rider is still on its old
    // spline.
    EXPECT_THROW(rider->SetSpline(off, false), DebugAssertException);
    EXPECT_EQ(rider->Spline(), line);
}

}  // namespace
