/*
 * Checks how delegates and events match, call and drop their listeners, including changes made
 * while an invoke is under way. Listeners are either methods bound to a target object or lambdas,
 * with or without an owner. The tests add and remove them, invoke, and then compare what the
 * Listener component or a local counter received. The world matters because a listener's life is
 * tied to the object it is bound to.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Listener : public MonoBehaviour {
    ENGINE_OBJECT(Listener, MonoBehaviour)
public:
    void OnValue(int v) { received.push_back(v); }
    // Stores the negated value, so the sign in received tells which of the two methods was called.
    void OnOther(int v) { received.push_back(-v); }
    std::vector<int> received;
};

ENGINE_REGISTER(Listener) {}

using Events = testing_support::WorldTest;

TEST_F(Events, MethodListenersCompareByTargetAndMethod) {
    Listener* l = GameObject::Create("L")->AddComponent<Listener>();
    Event<int> e;
    e.AddListener(Action<int>(l, &Listener::OnValue));
    e.AddListener(Action<int>(l, &Listener::OnOther));
    e.RemoveListener(Action<int>(l, &Listener::OnValue));
    e.Invoke(3);
    // The freshly built Action equals the stored one because target and method match, so only
    // OnOther is left and 3 arrives as -3.
    EXPECT_EQ(l->received, (std::vector<int>{-3}));
}

TEST_F(Events, LambdaListenersCompareByIdentity) {
    int calls = 0;
    Delegate<> d;
    Action<> a([&] { ++calls; });
    Action<> b([&] { ++calls; });
    d += a;
    d += b;
    // A third lambda with the same text is a different listener, so this removes nothing and the
    // next call still reaches both a and b.
    d -= Action<>([&] { ++calls; });
    d();
    EXPECT_EQ(calls, 2);
    d -= a;
    d();
    EXPECT_EQ(calls, 3);
}

TEST_F(Events, InvokeWorksOnASnapshot) {
    struct Case {
        const char* name;
        int expectedFirst;   // calls of the other listener in the first invoke
        int expectedSecond;  // and in the second
        bool removeOther;
    };
    const Case cases[] = {
        {"a listener that removes another still lets it run this time", 1, 0, true},
        {"a listener that adds one does not run the new one this time", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delegate<> d;
        int otherCalls = 0;
        Action<> other([&] { ++otherCalls; });
        bool first = true;
        d += Action<>([&] {
            // Acts in the first invoke only; otherwise the adding case would add the other
            // listener again in the second.
            if (!first) return;
            first = false;
            if (c.removeOther)
                d -= other;
            else
                d += other;
        });
        // Added after the listener that removes it, so its removal happens before its turn in the
        // same invoke.
        if (c.removeOther) d += other;
        d();
        EXPECT_EQ(otherCalls, c.expectedFirst);
        d();
        // The counter runs on across both invokes, so the second expectation is the sum: 1 + 0
        // when removing, 0 + 1 when adding.
        EXPECT_EQ(otherCalls, c.expectedFirst + c.expectedSecond);
    }
}

TEST_F(Events, ListenerThatRemovesItselfRunsOnce) {
    Delegate<int> d;
    int calls = 0;
    Action<int> self;
    // The lambda captures self by reference and reads it only when called. By then self holds the
    // same Action that was added, so the removal finds it by identity.
    self = Action<int>([&](int) {
        ++calls;
        d -= self;
    });
    d += self;
    d(1);
    d(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Events, NoCallReachesADestroyedTarget) {
    Listener* a = GameObject::Create("A")->AddComponent<Listener>();
    Listener* b = GameObject::Create("B")->AddComponent<Listener>();
    Ref<Listener> bRef(b);
    Event<int> e;
    // The first listener destroys the second's target during the invoke.
    e.AddListener(Action<int>(a, [&](int) { Object::DestroyImmediate(b->gameObject()); }));
    e.AddListener(Action<int>(b, &Listener::OnValue));
    // The second listener's target dies before its turn. Calling it anyway would push into the
    // vector of a destroyed component.
    e.Invoke(1);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(e.listenerCount(), 1u) << "the dead listener is dropped";
}

TEST_F(Events, BoundLambdaIsDroppedWithItsOwner) {
    Listener* a = GameObject::Create("A")->AddComponent<Listener>();
    int calls = 0;
    Delegate<> d;
    d += Action<>(a, [&] { ++calls; });
    // Destroys just the component, not its object. The lambda never touches a, but a is its owner,
    // so it stops being called once a is gone.
    Object::Destroy(a);
    d();
    EXPECT_EQ(calls, 1) << "deferred destroy: still alive this frame";
    Frames(1);
    d();
    EXPECT_EQ(calls, 1);
}

TEST_F(Events, ThrowingListenerDoesNotStopTheOthers) {
    Listener* l = GameObject::Create("L")->AddComponent<Listener>();
    Event<int> e;
    // Added first on purpose: the second listener can only receive 7 if the invoke carries on past
    // the exception.
    e.AddListener(Action<int>(l, [](int) { throw std::runtime_error("listener failure"); }));
    e.AddListener(Action<int>(l, &Listener::OnValue));
    e.Invoke(7);
    EXPECT_EQ(l->received, (std::vector<int>{7}));
    EXPECT_EQ(CountLogs(LogType::Exception, "listener failure"), 1);
}

}  // namespace
