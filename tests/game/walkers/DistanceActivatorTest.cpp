/*
 * Checks how an activator keeps objects switched off until it comes within 100 of them along x.
 * The tests create waiting objects, hand them to one activator and run a frame, after which
 * pending holds those still waiting, sorted by a key at or just below their x. Moving the
 * activator and running another frame switches on the objects now in reach and takes them out of
 * pending. Since a key can be held by one object only, the number that can crowd around one x is
 * limited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/walkers/DistanceActivator.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class DistanceActivatorTest : public testing_support::WorldTest {
public:
    DistanceActivated* Waiting(float x, bool startActive = false) {
        auto* waiting = GameObject::Create("Waiting " + std::to_string(x))->AddComponent<DistanceActivated>();
        waiting->transform()->set_position(Vector3(x, 0, 0));
        waiting->startActive = startActive;
        return waiting;
    }
    DistanceActivator* Activator(std::vector<DistanceActivated*> activatables) {
        auto* activator = GameObject::Create("Activator")->AddComponent<DistanceActivator>();
        for (DistanceActivated* a : activatables) activator->activatables.emplace_back(a);
        return activator;
    }
};

TEST_F(DistanceActivatorTest, ObjectsSwitchOnInOrderOfXAsTheActivatorComesNear) {
    DistanceActivated* far = Waiting(250);
    DistanceActivated* near = Waiting(120);
    DistanceActivated* early = Waiting(40, true);
    // The list runs from far to near on purpose: an activator that looked only at the head of an
    // unsorted list would keep the near object waiting behind the far one.
    DistanceActivator* activator = Activator({far, near, early});
    Frames(1);
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_FALSE(near->gameObject()->activeSelf());
    EXPECT_TRUE(early->gameObject()->activeSelf()) << "starts active, and is within reach at once";
    // The object at 120 stays off at 19 and comes on at 20, so a distance of exactly 100 counts as
    // in reach. The one at 250 is still 150 away at x = 100 and comes on at 150.
    struct Step {
        float x;
        bool near, far;
    } steps[] = {{19.0f, false, false}, {20.0f, true, false}, {100.0f, true, false}, {150.0f, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        activator->transform()->set_position(Vector3(s.x, 0, 0));
        Frames(1);
        EXPECT_EQ(near->gameObject()->activeSelf(), s.near);
        EXPECT_EQ(far->gameObject()->activeSelf(), s.far);
    }
    EXPECT_TRUE(activator->pending.empty());
}

TEST_F(DistanceActivatorTest, ObjectsAtTheSameXTakeTheFreeKeysBelowIt) {
    std::vector<DistanceActivated*> same;
    for (int i = 0; i < 3; ++i) same.push_back(Waiting(500));
    DistanceActivator* activator = Activator(same);
    Frames(1);
    std::vector<float> keys;
    // The keys come out in ascending order, so the last is the one that got x itself, with 499.99
    // and 499.98 before it.
    for (const auto& [key, waiting] : activator->pending) keys.push_back(key);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[2], 500.0f);
    EXPECT_FLOAT_EQ(keys[1], 500.0f - 0.01f);
    EXPECT_FLOAT_EQ(keys[0], 500.0f - 0.02f);
}

TEST_F(DistanceActivatorTest, AnObjectWithNoFreeKeyIsLoggedAndSkipped) {
    std::vector<DistanceActivated*> crowd;
    // One object more than there are keys: kMaxKeys of them find a place and the remaining one
    // costs a single log line, without upsetting the others.
    for (int i = 0; i < DistanceActivator::kMaxKeys + 1; ++i) crowd.push_back(Waiting(700));
    DistanceActivator* activator = Activator(crowd);
    Frames(1);
    EXPECT_EQ(static_cast<int>(activator->pending.size()), DistanceActivator::kMaxKeys);
    EXPECT_EQ(CountLogs(LogType::Log, "no free key near x 700"), 1);
}

TEST_F(DistanceActivatorTest, ActivateAllSwitchesEveryObjectOnAtOnce) {
    DistanceActivated* a = Waiting(300);
    DistanceActivated* b = Waiting(900);
    // The null entry must be passed over both when the list is taken up and when everything is
    // activated.
    DistanceActivator* activator = Activator({a, b, nullptr});
    Frames(1);
    activator->ActivateAll();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(activator->pending.empty());
    // The activator has not moved and b is 900 away, so later frames must not switch it off again
    // for being out of reach.
    Frames(2);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "stays on";
}

TEST_F(DistanceActivatorTest, AnObjectThatStartsInactiveStaysOnOnceActivated) {
    DistanceActivated* sleeper = Waiting(300);
    // With startActive false, a late Start that simply applied the setting would switch the object
    // off right after the activator had switched it on. The second of the two frames below gives
    // that Start time to run.
    sleeper->gameObject()->SetActive(false);
    DistanceActivator* activator = Activator({sleeper});
    Frames(1);
    activator->transform()->set_position(Vector3(250, 0, 0));
    Frames(2);
    EXPECT_TRUE(sleeper->gameObject()->activeSelf()) << "its first Start comes after its activation";
}

}  // namespace
}  // namespace game
