/*
 * Drives offset receivers frame by frame from a source whose strength and activity are set by
 * hand. A receiver multiplies the source's value by its direction and factor and adds the result
 * to its starting position, rotation or scale. While the source is active, a timer also runs that
 * rebuilds the listed intersectors, here a component that only counts the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "game/animation/OffsetReceiver.h"
#include "game/framework/IRebuildable.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class StrengthSource : public MonoBehaviour, public IActiveValue {
    ENGINE_OBJECT(StrengthSource, MonoBehaviour)
public:
    float strength = 0.0f;
    bool active = true;
    float GetValue() const override { return strength; }
    bool IsActive() const override { return active; }
};

class RebuildCounter : public MonoBehaviour, public IRebuildable {
    ENGINE_OBJECT(RebuildCounter, MonoBehaviour)
public:
    int rebuilds = 0;
    void Rebuild() override { ++rebuilds; }
};

ENGINE_REGISTER(StrengthSource) {}
ENGINE_REGISTER(RebuildCounter) {}

class OffsetReceiverTest : public testing_support::WorldTest {
protected:
    template <class R>
    R* Receiver(Vector3 position, float strength) {
        // Each call replaces the fixture's source, so this pointer steers the newest receiver
        // only; earlier receivers keep the source they were given.
        source = GameObject::Create("Source")->AddComponent<StrengthSource>();
        source->strength = strength;
        GameObject* go = GameObject::Create("Pushed");
        // Placed before the receiver is added, so this is the start its offsets are measured from.
        go->transform()->set_position(position);
        auto* receiver = go->AddComponent<R>();
        receiver->source = Ref<Component>(source);
        return receiver;
    }

    StrengthSource* source = nullptr;
};

TEST_F(OffsetReceiverTest, EachReceiverPushesItsOwnPart) {
    auto* position = Receiver<PositionOffsetReceiver>({1, 2, 3}, 2);
    position->direction = {1, 0, -1};
    position->factor = 0.5f;
    Frames(1);
    // 2 * 0.5 * (1, 0, -1) is (1, 0, -1), which takes (1, 2, 3) to (2, 2, 2).
    EXPECT_EQ(position->GetOffset(), Vector3(1, 0, -1));
    EXPECT_EQ(position->transform()->position(), Vector3(2, 2, 2));
    Frames(3);
    EXPECT_EQ(position->transform()->position(), Vector3(2, 2, 2)) << "from the start, not cumulative";

    auto* rotation = Receiver<RotationOffsetReceiver>({}, 30);
    rotation->direction = {0, 0, 1};
    Frames(1);
    EXPECT_NEAR(rotation->transform()->eulerAngles().z, 30, 1e-3f);

    auto* scale = Receiver<ScaleOffsetReceiver>({5, 0, 0}, 2);
    scale->direction = {1, 0, 0};
    Frames(1);
    // The x scale grows by 2, from 1 to 3, and the object shifts by the anchor times half that
    // growth: 5 - 1 = 4. With anchor 1 the shift is +1, giving 6, and the -x side stays in place
    // instead.
    EXPECT_EQ(scale->transform()->localScale(), Vector3(3, 1, 1));
    EXPECT_EQ(scale->transform()->position(), Vector3(4, 0, 0)) << "anchor -1 keeps the +x side in place";
    scale->anchor = 1;
    Frames(1);
    EXPECT_EQ(scale->transform()->position(), Vector3(6, 0, 0));
}

TEST_F(OffsetReceiverTest, AnInactiveSourceLeavesTheLastOffsetAndStopsTheTimer) {
    auto* receiver = Receiver<PositionOffsetReceiver>({}, 1);
    auto* crossings = GameObject::Create("Path")->AddComponent<RebuildCounter>();
    receiver->intersectors = {Ref<Component>(crossings)};
    receiver->refreshInterval = 0.1f;
    // Two frames make 0.08 s, just short of the interval.
    Frames(2, 0.04f);
    EXPECT_EQ(crossings->rebuilds, 0);
    source->active = false;
    source->strength = 5;
    Frames(10, 0.04f);
    EXPECT_EQ(receiver->transform()->position(), Vector3(1, 1, 1)) << "the last offset stays";
    EXPECT_EQ(crossings->rebuilds, 0) << "inactive time does not count";
    source->active = true;
    Frames(1, 0.04f);
    EXPECT_EQ(crossings->rebuilds, 1) << "past 0.1 s of active time";
    EXPECT_EQ(receiver->transform()->position(), Vector3(5, 5, 5));
    Frames(2, 0.04f);
    EXPECT_EQ(crossings->rebuilds, 1);
    // Counting starts again after a rebuild: two frames reach 0.08 s, and this third one passes
    // the interval at 0.12 s.
    Frames(1, 0.04f);
    EXPECT_EQ(crossings->rebuilds, 2);
}

TEST_F(OffsetReceiverTest, EmptyIntersectorEntriesAreReportedAndSkipped) {
    auto* receiver = Receiver<PositionOffsetReceiver>({}, 1);
    auto* crossings = GameObject::Create("Path")->AddComponent<RebuildCounter>();
    receiver->intersectors = {Ref<Component>(), Ref<Component>(crossings)};
    // With no interval one frame is enough to rebuild, and the empty entry comes first so that it
    // would block the valid one if it ended the loop.
    receiver->refreshInterval = 0;
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Warning, "an entry of intersectors is empty"), 1);
    EXPECT_EQ(crossings->rebuilds, 1);
}

TEST_F(OffsetReceiverTest, WithoutASourceNothingMoves) {
    auto* receiver = Receiver<PositionOffsetReceiver>({1, 1, 1}, 3);
    receiver->source = {};
    Frames(3);
    EXPECT_EQ(receiver->transform()->position(), Vector3(1, 1, 1));
}

}  // namespace
