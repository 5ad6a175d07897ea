/*
 * Tests subscriptions that find an event by target component and member name and keep a single
 * listener on it. The source offers events with no argument, one or two, plus a plain float, while
 * the listener component holds the subscriptions and records what arrives. A typical test fills in
 * target and name, sets a listener, raises the event and compares the record, the listener counts
 * or the log. Where the name changes on a subscription already in use, OnAfterDeserialize is
 * called before the next listener is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/EventSubscription.h"
#include "support/TestWorld.h"

using namespace engine;
using game::EventSubscription;
using game::FloatEventSubscription;

namespace {

// A listener without arguments can hear changed, moved, valued and pointed; tinted, paired and
// plain are there for the cases where nothing can be attached.
class EventSource : public MonoBehaviour {
    ENGINE_OBJECT(EventSource, MonoBehaviour)
public:
    Event<> changed;
    Event<Vector3> moved;
    Event<float> valued;
    Event<game::PointerPoint> pointed;
    Event<Color> tinted;
    Event<int, int> paired;
    float plain = 0.0f;
};

ENGINE_REGISTER(EventSource) {
    type.Field("changed", &EventSource::changed)
        .Field("moved", &EventSource::moved)
        .Field("valued", &EventSource::valued)
        .Field("pointed", &EventSource::pointed)
        .Field("tinted", &EventSource::tinted)
        .Field("paired", &EventSource::paired)
        .Field("plain", &EventSource::plain);
}

// Holds a subscription and counts what reaches it.
class EventListener : public MonoBehaviour {
    ENGINE_OBJECT(EventListener, MonoBehaviour)
public:
    void First() { heard.push_back("first"); }
    void Second() { heard.push_back("second"); }
    void Heard(float v) { values.push_back(v); }

    EventSubscription<> subscription;
    FloatEventSubscription floats;
    std::vector<std::string> heard;
    std::vector<float> values;
};

ENGINE_REGISTER(EventListener) {
    type.Field("subscription", &EventListener::subscription).Field("floats", &EventListener::floats);
}

class EventSubscriptionTest : public testing_support::WorldTest {
protected:
    // Member initializers run after the base fixture is constructed, so its world is there before
    // these objects are created. The pointers do not own them, and some tests destroy the objects
    // early.
    EventSource* source = GameObject::Create("Source")->AddComponent<EventSource>();
    EventListener* listener = GameObject::Create("Listener")->AddComponent<EventListener>();

    // This only fills in the target and the name; nothing is attached to the event until
    // SetListener is called.
    void Subscribe(const char* member) {
        listener->subscription.target = Ref(source);
        listener->subscription.memberName = member;
    }
};

TEST_F(EventSubscriptionTest, KeepsExactlyOneListener) {
    Subscribe("changed");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    // Setting a second listener replaces the first, so one raise records only "second" and the
    // event counts one listener, not two.
    listener->subscription.SetListener(Action<>(listener, &EventListener::Second));
    source->changed.Invoke();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"second"});
    EXPECT_TRUE(listener->subscription.HasListener());
    EXPECT_EQ(source->changed.listenerCount(), 1u);
}

TEST_F(EventSubscriptionTest, AttachesToAnEventWithAnArgumentIgnoringIt) {
    // The events take different argument types, so each case brings its own function to raise one.
    // None of the lambdas captures anything, which lets them be stored as plain function pointers.
    struct Case {
        const char* member;
        void (*raise)(EventSource&);
    } cases[] = {
        {"moved", [](EventSource& s) { s.moved.Invoke(Vector3(1, 2, 3)); }},
        {"valued", [](EventSource& s) { s.valued.Invoke(0.5f); }},
        {"pointed", [](EventSource& s) { s.pointed.Invoke(game::PointerPoint(2, Vector3(4, 5, 6))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        listener->heard.clear();
        Subscribe(c.member);
        // One subscription serves all the cases, so after the name has changed this makes it look
        // the member up afresh.
        listener->subscription.OnAfterDeserialize();
        listener->subscription.SetListener(Action<>(listener, &EventListener::First));
        c.raise(*source);
        EXPECT_EQ(listener->heard, std::vector<std::string>{"first"});
        // Replacing the listener removes the adapter that was added for it.
        listener->subscription.SetListener(Action<>(listener, &EventListener::Second));
        c.raise(*source);
        EXPECT_EQ(listener->heard, (std::vector<std::string>{"first", "second"}));
        // Detaching while the name still points at this case's event leaves no adapter behind,
        // which the total of 0 after the loop depends on.
        listener->subscription.SetListener(Action<>());
    }
    EXPECT_EQ(source->moved.listenerCount() + source->valued.listenerCount() + source->pointed.listenerCount(), 0u);
}

TEST_F(EventSubscriptionTest, AnEmptyListenerDetaches) {
    Subscribe("changed");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    listener->subscription.SetListener(Action<>());
    source->changed.Invoke();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(listener->subscription.HasListener());
    EXPECT_TRUE(listener->subscription.TargetEvent()) << "the event is read again, with nothing attached";
}

TEST_F(EventSubscriptionTest, ADestroyedListenerIsDetached) {
    Subscribe("moved");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    // Unlike DestroyImmediate, this form is deferred, so a frame has to pass before the listener
    // is really gone. The count is read after the raise, so the test does not say which of the two
    // steps removes the adapter.
    Object::Destroy(listener->gameObject());
    Frames(1);
    source->moved.Invoke(Vector3(1, 1, 1));
    EXPECT_EQ(source->moved.listenerCount(), 0u);
}

TEST_F(EventSubscriptionTest, UnsubscribingFromADestroyedSourceIsSafe) {
    Subscribe("changed");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    Object::DestroyImmediate(source->gameObject());
    listener->subscription.Unsubscribe();
    EXPECT_FALSE(listener->subscription.TargetEvent());
    // Unsubscribing lets go of the event but keeps the stored listener. Only setting an empty one
    // clears it, as the test for empty listeners shows.
    EXPECT_TRUE(listener->subscription.HasListener());
}

TEST_F(EventSubscriptionTest, TypedSubscriptionsReceiveTheArgument) {
    listener->floats.target = Ref(source);
    listener->floats.memberName = "valued";
    listener->floats.SetListener(Action<float>(listener, &EventListener::Heard));
    source->valued.Invoke(0.75f);
    EXPECT_EQ(listener->values, std::vector<float>{0.75f});

    listener->floats.memberName = "moved";
    listener->floats.OnAfterDeserialize();
    // A typed subscription does not adapt arguments: an event of Vector3 cannot feed a listener
    // that takes a float, and the mismatch throws instead of being logged.
    EXPECT_THROW(listener->floats.SetListener(Action<float>(listener, &EventListener::Heard)), game::InvalidCastError);
}

TEST_F(EventSubscriptionTest, EventsItCannotAdaptAreReported) {
    Subscribe("tinted");
    // No adapter exists for a Color argument, so the listener is left off and the refusal goes to
    // the log; no exception is expected here.
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    source->tinted.Invoke(Color::white());
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(CountLogs(LogType::Error, "cannot attach a listener without arguments to an event of Color"), 1);

    Debug::ClearLogs();
    Subscribe("paired");
    listener->subscription.OnAfterDeserialize();
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    // Two arguments are refused as well, since an adapter needs an event with exactly one to
    // ignore.
    source->paired.Invoke(1, 2);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(CountLogs(LogType::Error, "the single argument of event paired is missing on 'Source'"), 1);
}

TEST_F(EventSubscriptionTest, AMemberThatIsNoEventAttachesNothing) {
    Subscribe("plain");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    // The member exists but is a float, so it offers nothing to subscribe to and no event is
    // found. An unknown name, tried below, is reported with a warning.
    EXPECT_EQ(listener->subscription.capabilities(), 0);
    EXPECT_FALSE(listener->subscription.TargetEvent());

    Subscribe("nothing");
    listener->subscription.OnAfterDeserialize();
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    EXPECT_EQ(CountLogs(LogType::Warning, "no member 'nothing'"), 1);
}

TEST_F(EventSubscriptionTest, RetargetMovesTheListener) {
    Subscribe("changed");
    listener->subscription.SetListener(Action<>(listener, &EventListener::First));
    auto* other = GameObject::Create("Other")->AddComponent<EventSource>();
    // The listener set earlier moves along without being set again. Both events are then raised,
    // and the single entry together with the empty count on the old source shows that only the new
    // one is attached.
    listener->subscription.Retarget(other, "changed");
    source->changed.Invoke();
    other->changed.Invoke();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"first"});
    EXPECT_EQ(source->changed.listenerCount(), 0u);
}

}  // namespace
