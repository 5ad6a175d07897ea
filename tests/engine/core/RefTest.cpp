/*
 * Pins down how Ref, a handle to an engine object, converts, compares and behaves once its target
 * is destroyed. Static asserts fix the allowed conversions at compile time; the tests then create
 * objects in a test world, destroy some and look at the handles left over. Asking a dead handle
 * for its pointer is legal and gives null, while in development builds reaching through it throws
 * a logic_error. Reacher does so from Update, which lets a test follow the fault through the frame
 * loop into the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Target : public MonoBehaviour {
    ENGINE_OBJECT(Target, MonoBehaviour)
public:
    int value = 7;
};

// Reaches through a handle every frame, the way game code does with a field
// whose target someone else may destroy.
class Reacher : public MonoBehaviour {
    ENGINE_OBJECT(Reacher, MonoBehaviour)
public:
    // There is no null check: with a dead target in a development build the arrow throws before
    // the assignment, so seen keeps its former value.
    void Update() override { seen = target->value; }
    Ref<Target> target;
    int seen = 0;
};

ENGINE_REGISTER(Target) {}
ENGINE_REGISTER(Reacher) {}

// A raw pointer becomes a handle, and a handle gives up its pointer, only when
// the code says so; null, copies and widening to a base stay implicit.
static_assert(!std::is_convertible_v<GameObject*, Ref<GameObject>>);
// is_constructible accepts an explicit constructor and is_convertible doesn't, so this line and
// the one above together prove that the constructor is explicit.
static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
static_assert(!std::is_convertible_v<Ref<GameObject>, GameObject*>);
static_assert(!std::is_constructible_v<GameObject*, Ref<GameObject>>);
static_assert(std::is_convertible_v<std::nullptr_t, Ref<GameObject>>);
static_assert(std::is_convertible_v<Ref<Target>, Ref<Component>>);
static_assert(!std::is_convertible_v<Ref<Component>, Ref<Target>>);
static_assert(!std::is_convertible_v<Ref<GameObject>, bool>);
// A handle can be tested in a condition, but it can't slip into a bool parameter or into
// arithmetic.
static_assert(std::is_constructible_v<bool, Ref<GameObject>>);

using Refs = testing_support::WorldTest;

TEST_F(Refs, CompareByTargetWithHandlesPointersAndNull) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    const Ref<GameObject> toA(a);
    const Ref<Object> asObject = toA;
    struct Case {
        const char* name;
        bool actual;
        bool expected;
    };
    // The comparisons run while the table is built, so a row's name is the only clue to which
    // operator form failed.
    const Case cases[] = {
        {"handle == handle, same target", toA == Ref<GameObject>(a), true},
        {"handle == handle, other target", toA == Ref<GameObject>(b), false},
        {"handle == base handle", asObject == toA, true},
        {"handle == pointer", toA == a, true},
        {"pointer == handle", a == toA, true},
        {"handle != pointer", toA != b, true},
        {"const pointer == handle", static_cast<const GameObject*>(a) == toA, true},
        {"handle == nullptr", toA == nullptr, false},
        {"empty handle == nullptr", Ref<GameObject>() == nullptr, true},
        {"empty handle == null pointer", Ref<GameObject>() == static_cast<GameObject*>(nullptr), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST_F(Refs, ADestroyedTargetReadsNullAndHashesAsNull) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> r(a);
    std::unordered_set<Ref<GameObject>> set{r};
    Object::DestroyImmediate(a);
    EXPECT_EQ(r.get(), nullptr) << "reading the pointer stays legal: it is how code tests for a destroyed target";
    EXPECT_FALSE(r);
    EXPECT_TRUE(r == nullptr);
    // The handle still remembers that it had a target, though get already gives null.
    EXPECT_TRUE(r.IsStale());
    // The hash follows the target and so may change when the target dies. A handle put in a hash
    // container before that may no longer be found by its new hash.
    EXPECT_EQ(std::hash<Ref<GameObject>>()(r), std::hash<Ref<GameObject>>()(Ref<GameObject>()));
}

TEST_F(Refs, ReachingThroughALiveHandleGivesItsTarget) {
    Target* t = GameObject::Create("T")->AddComponent<Target>();
    Ref<Target> r(t);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(&*r, t);
    Ref<Component> widened = r;
    EXPECT_EQ(widened->gameObject(), t->gameObject());
}

#ifdef DEVELOPMENT_BUILD

// The message must say what went wrong and to which type, since it is all a
// reader of the log sees.
void ExpectDereferenceFault(const std::function<void()>& reach, const std::string& expected) {
    try {
        reach();
        // Reached only if reach returned without throwing. An exception of another type isn't
        // caught here and fails the test through the framework.
        ADD_FAILURE() << "no fault for: " << expected;
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

TEST_F(Refs, DevelopmentBuildsFaultOnReachingThroughADeadHandle) {
    Target* t = GameObject::Create("T")->AddComponent<Target>();
    Ref<Target> destroyed(t);
    // Destroys the component alone; its GameObject lives on, and the handle is dead all the same.
    Object::DestroyImmediate(t);
    Ref<Target> empty;
    ExpectDereferenceFault([&] { (void)destroyed->value; }, "Ref<(anonymous namespace)::Target>");
    ExpectDereferenceFault([&] { (void)destroyed->value; }, "whose object has been destroyed");
    // The star must check for itself, since this form never goes through the arrow.
    ExpectDereferenceFault([&] { (void)(*destroyed).value; }, "whose object has been destroyed");
    // A handle that was never given a target gets a different message from one whose target died.
    ExpectDereferenceFault([&] { (void)empty->value; }, "null Ref<");
    ExpectDereferenceFault([&] { (void)*empty; }, "null Ref<");
}

TEST_F(Refs, ADeadHandleFaultIsLoggedWithItsComponentAndTheFrameGoesOn) {
    Target* t = GameObject::Create("T")->AddComponent<Target>();
    auto* reacher = GameObject::Create("R")->AddComponent<Reacher>();
    // A raw pointer doesn't convert by itself, so the handle is spelled out; its type is deduced
    // from t.
    reacher->target = Ref(t);
    Frames(1);
    EXPECT_EQ(reacher->seen, 7);
    Object::DestroyImmediate(t->gameObject());
    Frames(2);
    // One entry for each of the two frames: the fault in the first neither ends the loop nor stops
    // Update from being called again. The text must name the method, the object and the component.
    EXPECT_EQ(CountLogs(LogType::Exception, "whose object has been destroyed (in Update) (at R [Reacher])"), 2);
}

#endif

}  // namespace
