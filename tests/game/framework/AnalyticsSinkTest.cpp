/*
 * Exercises the analytics free functions against whichever sink is current in the world. A
 * recording sink makes itself current when it is enabled and withdraws when it is disabled, and
 * the tests read back what it collected. They cover a world with no sink, one switched off and on,
 * two sinks side by side and a nested world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/framework/AnalyticsSink.h"
#include "support/TestWorld.h"

using namespace engine;
namespace analytics = game::analytics;

namespace {

// Records what reaches it; the world's sink while enabled.
class RecordingSink : public MonoBehaviour, public game::AnalyticsSink {
    ENGINE_OBJECT(RecordingSink, MonoBehaviour)
public:
    void CountInteraction(const Component* component) override { counted.push_back(component); }
    Object* CurrentObject() const override { return current.get(); }
    void SetCurrentObject(Object* obj) override { current = Ref<Object>(obj); }
    // Entering and leaving hang on the enable callbacks, so adding the component to an active
    // object is enough to make it the current sink.
    void OnEnable() override { Enter(this); }
    void OnDisable() override { Leave(this); }

    std::vector<const Component*> counted;
    Ref<Object> current;
};

ENGINE_REGISTER(RecordingSink) {}

class AnalyticsSinkTest : public testing_support::WorldTest {
protected:
    static RecordingSink* AddSink() { return GameObject::Create("Sink")->AddComponent<RecordingSink>(); }
};

TEST_F(AnalyticsSinkTest, WithoutASinkEveryCallDoesNothing) {
    auto* hill = GameObject::Create("Hill")->transform();
    EXPECT_EQ(game::AnalyticsSink::Current(), nullptr);
    EXPECT_NO_THROW(analytics::CountInteraction(hill));
    EXPECT_NO_THROW(analytics::CountInteraction(nullptr));
    analytics::SetCurrentObject(hill->gameObject());
    EXPECT_EQ(analytics::CurrentObject(), nullptr);
}

TEST_F(AnalyticsSinkTest, CallsReachTheSinkOnlyWhileItIsEnabled) {
    auto* hill = GameObject::Create("Hill")->transform();
    RecordingSink* sink = AddSink();
    EXPECT_EQ(game::AnalyticsSink::Current(), sink);
    analytics::CountInteraction(hill);
    analytics::SetCurrentObject(hill->gameObject());
    EXPECT_EQ(analytics::CurrentObject(), hill->gameObject());
    sink->set_enabled(false);
    analytics::CountInteraction(hill);
    // The sink still holds the hill in its own field; null comes back because no sink is current
    // to be asked.
    EXPECT_EQ(analytics::CurrentObject(), nullptr);
    EXPECT_EQ(sink->counted, std::vector<const Component*>{hill});
    sink->set_enabled(true);
    EXPECT_EQ(analytics::CurrentObject(), hill->gameObject()) << "the sink keeps its own figures";
}

TEST_F(AnalyticsSinkTest, OnlyTheSinkThatEnteredLeaves) {
    RecordingSink* first = AddSink();
    RecordingSink* second = AddSink();
    ASSERT_EQ(game::AnalyticsSink::Current(), second) << "the last one enabled";
    // The second sink has already displaced this one, so disabling it must leave the current sink
    // alone. Otherwise the second would stop receiving calls while still enabled.
    first->set_enabled(false);
    EXPECT_EQ(game::AnalyticsSink::Current(), second);
    // Destroying the object withdraws its sink too, and the first, being disabled, does not step
    // in.
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(game::AnalyticsSink::Current(), nullptr);
}

TEST_F(AnalyticsSinkTest, EachWorldHasItsOwnSink) {
    RecordingSink* outer = AddSink();
    {
        // While it is in scope the inner world is the one asked for its sink; leaving the block
        // brings the outer sink back.
        World inner;
        EXPECT_EQ(game::AnalyticsSink::Current(), nullptr);
        RecordingSink* own = AddSink();
        EXPECT_EQ(game::AnalyticsSink::Current(), own);
    }
    EXPECT_EQ(game::AnalyticsSink::Current(), outer);
}

}  // namespace
