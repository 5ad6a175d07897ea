/*
 * Tests a place on a spline, held as a spline and a parameter, together with the helpers that
 * compare such places. The parameter is stored as given, while distances are converted through the
 * spline's length and clamped. Reading a position needs a spline, but comparing and printing also
 * work without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplinePosition.h"
#include "game/splines/SplinePositionExtensions.h"
#include "game/splines/SplineRegistry.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

// A place whose setters refuse, as crossings and waypoints do.
class FixedPosition : public SplinePosition {
public:
    using SplinePosition::SplinePosition;
    // Throwing here exposes any constructor that goes through the overridable setters of an
    // object.
    void set_Spline(game::Spline*) override { throw std::logic_error("fixed"); }
    void set_Parameter(float) override { throw std::logic_error("fixed"); }
};

class SplinePositionTest : public testing_support::WorldTest {
protected:
    // The base fixture is constructed before this member, so its set-up comes ahead of MakeSpline.
    // The line is 10 long and linear, so 0.1 of the parameter is one unit.
    Spline* line = MakeSpline({{0, 0, 0}, {10, 0, 0}}, Spline::InterpolationMode::Linear);
};

TEST_F(SplinePositionTest, ConstructsWithoutReachingSubclassSetters) {
    const FixedPosition fixed(line, 0.25f);
    EXPECT_EQ(fixed.Spline(), line);
    EXPECT_EQ(fixed.Parameter(), 0.25f);
    // The cast to the interface selects the constructor that reads another place through
    // ISplinePosition, instead of the implicit copy constructor.
    const FixedPosition copy(static_cast<const ISplinePosition&>(fixed));
    EXPECT_EQ(copy.Parameter(), 0.25f);
    // The nearest point of the line to (7, 2, 0) is (7, 0, 0), which is 7 / 10 of the way.
    const FixedPosition closest(line, Vector3{7, 2, 0}, 3);
    EXPECT_NEAR(closest.Parameter(), 0.7f, 1e-4f);
    const SplinePosition empty;
    EXPECT_EQ(empty.Spline(), nullptr);
    EXPECT_EQ(empty.Parameter(), 0.0f);
}

TEST_F(SplinePositionTest, ReadsTheSplineAtItsParameter) {
    SplinePosition p(line, 0.3f);
    ExpectNear(p.Position(), {3, 0, 0}, 1e-4f);
    EXPECT_NEAR(p.Distance(), 3.0f, 1e-5f);
    ExpectNear(p.Orientation() * Vector3::forward(), {1, 0, 0}, 1e-4f);

    p.set_Parameter(1.5f);
    EXPECT_EQ(p.Parameter(), 1.5f) << "stored unclamped";
    // 25 units on a line of 10 would be 2.5, but the distance is limited to the line first and
    // gives 1; -3 gives 0 in the same way.
    p.set_Distance(25.0f);
    EXPECT_EQ(p.Parameter(), 1.0f) << "a distance clamps to the spline";
    p.set_Distance(-3.0f);
    EXPECT_EQ(p.Parameter(), 0.0f);

    const SplinePosition nowhere;
    EXPECT_THROW(nowhere.Position(), NullReferenceError);
    EXPECT_THROW(nowhere.Distance(), NullReferenceError);
    EXPECT_NE(nowhere.ToString().find("no spline"), std::string::npos) << nowhere.ToString();
    EXPECT_NE(p.ToString().find("Spline"), std::string::npos) << p.ToString();
}

TEST_F(SplinePositionTest, TestsPlacesBetweenOthers) {
    Spline* other = MakeSpline({{0, 0, 5}, {10, 0, 5}});
    // The ends are given with the larger parameter first, so the test must order them itself. Both
    // ends count as between.
    const SplinePosition a(line, 0.8f), b(line, 0.2f);
    struct Case {
        const char* name;
        SplinePosition p;
        bool between;
    };
    const Case cases[] = {
        {"inside, the ends in reverse order", SplinePosition(line, 0.5f), true},
        {"at the lower end", SplinePosition(line, 0.2f), true},
        {"at the upper end", SplinePosition(line, 0.8f), true},
        {"outside", SplinePosition(line, 0.1f), false},
        {"on another spline", SplinePosition(other, 0.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplinePositionExtensions::IsBetween(c.p, a, b), c.between);
    }

    const SplinePosition onOther(other, 0.5f), onLine(line, 0.5f);
    // One match in the list is enough: the entry on the other spline fails and the one on the line
    // succeeds.
    const std::vector<const ISplinePosition*> both{&onOther, &onLine};
    EXPECT_TRUE(SplinePositionExtensions::IsBetweenAny(&both, a, b));
    const SplinePosition c(other, 0.2f);
    EXPECT_FALSE(SplinePositionExtensions::IsBetweenAny(&both, a, c)) << "the ends on different splines";
    // A bare nullptr would not tell the call its list type, so the null pointer is typed. A
    // missing list counts as no match, and a null entry in the list below is passed over.
    const std::vector<const ISplinePosition*>* missing = nullptr;
    EXPECT_FALSE(SplinePositionExtensions::IsBetweenAny(missing, a, b));
    const std::vector<std::shared_ptr<SplinePosition>> shared{nullptr, std::make_shared<SplinePosition>(line, 0.6f)};
    EXPECT_TRUE(SplinePositionExtensions::IsBetweenAny(&shared, a, b));
}

TEST_F(SplinePositionTest, SamePositionMeansSameSplineAndExactlyTheSameParameter) {
    EXPECT_TRUE(SplinePositionExtensions::IsSamePosition(SplinePosition(line, 0.3f), SplinePosition(line, 0.3f)));
    // No tolerance is applied: a difference of 0.00001 already makes two places differ.
    EXPECT_FALSE(SplinePositionExtensions::IsSamePosition(SplinePosition(line, 0.3f), SplinePosition(line, 0.30001f)));
    Spline* doomed = MakeSpline(PointsAlongX(2));
    const SplinePosition onDoomed(doomed, 0.5f);
    // The place still refers to the spline after its object is gone, and the comparison must treat
    // that reference as null.
    Object::DestroyImmediate(doomed->gameObject());
    EXPECT_TRUE(SplinePositionExtensions::IsSamePosition(onDoomed, SplinePosition(nullptr, 0.5f)))
        << "a destroyed spline equals a missing one";
}

TEST_F(SplinePositionTest, AsksTheRegistryForItsSpline) {
    // The registry is on the line's own object and knows that spline; the other spline belongs to
    // a separate object.
    auto* registry = line->gameObject()->AddComponent<SplineRegistry>();
    Spline* other = MakeSpline(PointsAlongX(2));
    EXPECT_TRUE(SplinePosition(line, 0.5f).IsInRegistry(*registry));
    EXPECT_FALSE(SplinePosition(other, 0.5f).IsInRegistry(*registry));
}

}  // namespace
