/*
 * Resolves textual member paths on objects and checks both reading and writing through them. A
 * resolver is built from a root object and a path, which it walks through registered fields,
 * vector components, list elements and object references. Its validity is settled on construction,
 * and GetValue and SetValue then act on the member at the end of the path. The fixture supplies a
 * holder with one field of each shape and a second object that the holder refers to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/MemberPathResolver.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::MemberPathResolver;

class PathHolder : public MonoBehaviour {
    ENGINE_OBJECT(PathHolder, MonoBehaviour)
public:
    float speed = 2.5f;
    Vector3 offset{1, 2, 3};
    std::vector<float> weights{0.25f, 0.5f};
    std::vector<Vector3> points{{0, 0, 0}, {4, 5, 6}};
    Ref<Transform> other;
    int count = 7;
};

}  // namespace

// The strings given here are the names that paths are matched against, so a field left out of this
// list could not be reached by any path in the tests.
ENGINE_REGISTER(PathHolder) {
    type.Field("speed", &PathHolder::speed)
        .Field("offset", &PathHolder::offset)
        .Field("weights", &PathHolder::weights)
        .Field("points", &PathHolder::points)
        .Field("other", &PathHolder::other)
        .Field("count", &PathHolder::count);
}

namespace {

class MemberPathResolverTest : public testing_support::WorldTest {
protected:
    MemberPathResolverTest() {
        holder = GameObject::Create("Holder")->AddComponent<PathHolder>();
        other = GameObject::Create("Other")->transform();
        other->set_localPosition(Vector3(7, 8, 9));
        holder->other = Ref(other);
    }
    PathHolder* holder = nullptr;
    Transform* other = nullptr;
};

TEST_F(MemberPathResolverTest, ReadsMembersWhateverTheCaseAndPrefix) {
    // Letter case and a leading "m_" make no difference to a match. The long form
    // "points.Array.data[1]" leads to the same element as "points[1]", and a path may continue
    // through a reference into the members of the object it points to.
    struct Case {
        const char* path;
        Value expected;
    } cases[] = {
        {"speed", Value(2.5)},
        {"SPEED", Value(2.5)},
        {"m_Count", Value(7)},
        {"offset.y", Value(2.0)},
        {"Offset.Z", Value(3.0)},
        {"weights[1]", Value(0.5)},
        {"points.Array.data[1].z", Value(6.0)},
        {"other.localPosition.y", Value(8.0)},
        {"other.m_LocalPosition.x", Value(7.0)},
        {"m_Enabled", Value(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MemberPathResolver resolver(holder, c.path);
        ASSERT_TRUE(resolver.valid());
        EXPECT_EQ(resolver.GetValue(), c.expected);
    }
    // The root may be a GameObject as well as a component.
    MemberPathResolver active(holder->gameObject(), "m_IsActive");
    EXPECT_EQ(active.GetValue(), Value(true));
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
}

// A Vector3 inside a field or list is a plain value, so changing one component must also store the
// whole vector back in its owner: (1, 2, 3) becomes (10, 2, 3) with y and z kept. Behind a
// reference, the write lands on the other object.
TEST_F(MemberPathResolverTest, WritesThroughPlainValuesBackToTheirOwner) {
    MemberPathResolver(holder, "offset.x").SetValue(Value(10.0));
    EXPECT_EQ(holder->offset, Vector3(10, 2, 3));
    MemberPathResolver(holder, "points[1].z").SetValue(Value(-1.0));
    EXPECT_EQ(holder->points[1], Vector3(4, 5, -1));
    MemberPathResolver(holder, "weights[0]").SetValue(Value(0.75));
    EXPECT_EQ(holder->weights, (std::vector<float>{0.75f, 0.5f}));
    MemberPathResolver(holder, "other.m_LocalPosition.y").SetValue(Value(0.0));
    EXPECT_EQ(other->localPosition(), Vector3(7, 0, 9));
    MemberPathResolver(holder, "m_enabled").SetValue(Value(false));
    EXPECT_FALSE(holder->enabled());
    MemberPathResolver(other->gameObject(), "m_IsActive").SetValue(Value(false));
    EXPECT_FALSE(other->gameObject()->activeSelf());
}

TEST_F(MemberPathResolverTest, APathThatDoesNotResolveIsReportedOnce) {
    const char* cases[] = {"missing", "offset.w", "weights[2]", "speed[0]", "weights[x]", "weights[1", "speed.x", ""};
    for (const char* path : cases) {
        SCOPED_TRACE(path);
        // Clearing the log for each path lets the count below show exactly one report per failed
        // resolver.
        Debug::ClearLogs();
        MemberPathResolver resolver(holder, path);
        EXPECT_FALSE(resolver.valid());
        EXPECT_EQ(CountLogs(LogType::Exception, path), 1);
        EXPECT_THROW(resolver.GetValue(), std::runtime_error);
    }
    // An emptied reference in the middle of a path makes the path invalid, although the names in
    // it are still correct.
    holder->other = {};
    EXPECT_FALSE(MemberPathResolver(holder, "other.localPosition").valid());
}

}  // namespace
