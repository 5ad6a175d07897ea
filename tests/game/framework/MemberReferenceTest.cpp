/*
 * Binds references to members by name and checks that they read, write and call them through the
 * type registry. A new reference only stores its target and name and counts as dirty; its first
 * use binds it, and later uses keep that binding until a rebind is requested. What a bound
 * reference can do depends on the member's kind and on whether its type fits the reference's value
 * type. The last test runs the whole path from a scene file, through a polled field, to a method
 * call on another object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/JsonUtility.h"
#include "engine/scene/SceneFile.h"
#include "game/framework/MemberReference.h"
#include "game/framework/MemberValuePoller.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using game::FloatMemberReference;
using game::MemberReference;
using game::ObjectMemberReference;

namespace {

// Offers one member for each case a reference must tell apart: fields of several types, properties
// with and without a setter, and methods that return, take or ignore a value. The public calls and
// scaled fields are left unregistered and record what the methods did.
class ReferenceTarget : public MonoBehaviour {
    ENGINE_OBJECT(ReferenceTarget, MonoBehaviour)
public:
    float speed = 2.5f;
    int count = 3;
    std::string label = "hill";

    float Width() const { return 4.0f; }
    float Height() const { return height_; }
    void set_Height(float value) { height_ = value; }
    float Compute() {
        ++calls;
        return 7.0f;
    }
    void Nothing() { ++calls; }
    int CountTwice() { return count * 2; }
    void Scale(float value) { scaled = value; }

    int calls = 0;
    float scaled = 0.0f;

private:
    float height_ = 1.5f;
};

// Width is registered without a setter, which is what makes it read-only for a reference.
ENGINE_REGISTER(ReferenceTarget) {
    type.Field("speed", &ReferenceTarget::speed)
        .Field("count", &ReferenceTarget::count)
        .Field("label", &ReferenceTarget::label)
        .Property("Width", &ReferenceTarget::Width)
        .Property("Height", &ReferenceTarget::Height, &ReferenceTarget::set_Height)
        .Method("Compute", &ReferenceTarget::Compute)
        .Method("Nothing", &ReferenceTarget::Nothing)
        .Method("CountTwice", &ReferenceTarget::CountTwice)
        .Method("Scale", &ReferenceTarget::Scale);
}

class MemberReferenceTest : public testing_support::WorldTest {
protected:
    ReferenceTarget* target = GameObject::Create("Target")->AddComponent<ReferenceTarget>();
};

TEST_F(MemberReferenceTest, KindAndCapabilitiesFollowTheMember) {
    // Kinds are 1 for a field, 2 for a property and 3 for a method. Capabilities are bits: 1 for
    // invoke, 2 for get, 4 for set. Compute returns a float, so it scores 1 + 2 = 3, and Scale
    // only takes one, so it scores 4. An int does not fit a float reference, which leaves count
    // with 0 and CountTwice with just invoke, while an object reference accepts both.
    struct Case {
        const char* member;
        int kind;
        int floatCapabilities;
        int objectCapabilities;
    } cases[] = {
        {"speed", 1, 6, 6},   {"count", 1, 0, 6},   {"Width", 2, 2, 2},      {"Height", 2, 6, 6},
        {"Compute", 3, 3, 3}, {"Nothing", 3, 1, 1}, {"CountTwice", 3, 1, 3}, {"Scale", 3, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        FloatMemberReference floats(target, c.member);
        // Construction does not bind, so the kind and capabilities are read only after this call.
        floats.RebindIfDirty();
        EXPECT_EQ(floats.MemberKind(), c.kind);
        EXPECT_EQ(floats.capabilities(), c.floatCapabilities);
        ObjectMemberReference objects(target, c.member);
        objects.RebindIfDirty();
        EXPECT_EQ(objects.capabilities(), c.objectCapabilities);
        auto members = MemberReference<>::FindMembers(target, c.member);
        ASSERT_FALSE(members.empty());
        // Inspect derives the same pair straight from a member, with no target or bound reference.
        EXPECT_EQ(MemberReference<float>::Inspect(members.front()), std::make_pair(c.kind, c.floatCapabilities));
    }
}

TEST_F(MemberReferenceTest, ReadsAndWritesAField) {
    FloatMemberReference ref(target, "speed");
    EXPECT_FLOAT_EQ(ref.GetValue(), 2.5f);
    ref.SetValue(6.0f);
    EXPECT_FLOAT_EQ(target->speed, 6.0f);
    // Changing the field behind the reference's back shows that GetValue reads the target each
    // time and holds no copy.
    target->speed = 1.25f;
    EXPECT_FLOAT_EQ(ref.GetValue(), 1.25f);
}

TEST_F(MemberReferenceTest, AReadOnlyPropertyIsNotWritten) {
    FloatMemberReference ref(target, "Width");
    EXPECT_FLOAT_EQ(ref.GetValue(), 4.0f);
    EXPECT_TRUE(ref.CanGet());
    EXPECT_FALSE(ref.CanSet());
    // Setting a read-only property is silently ignored: it neither throws nor disturbs the value.
    ref.SetValue(9.0f);
    EXPECT_FLOAT_EQ(ref.GetValue(), 4.0f);
    EXPECT_TRUE(MemberReference<>::GetSetType(ref.GetField().member).isVoid());
}

TEST_F(MemberReferenceTest, CallsMethods) {
    FloatMemberReference getter(target, "Compute");
    EXPECT_FLOAT_EQ(getter.GetValue(), 7.0f);
    EXPECT_TRUE(getter.CanInvoke());
    // One call in total shows that GetValue ran the method once and that asking CanInvoke did not
    // run it.
    EXPECT_EQ(target->calls, 1);

    FloatMemberReference setter(target, "Scale");
    setter.SetValue(3.0f);
    EXPECT_FLOAT_EQ(target->scaled, 3.0f);
    // A method that only takes a value has nothing to read, so the result is the default 0 and the
    // method is not needed for it.
    EXPECT_FLOAT_EQ(setter.GetValue(), 0.0f);
}

TEST_F(MemberReferenceTest, InvokeBindsAFreshReferenceFirst) {
    FloatMemberReference ref(target, "Compute");
    ASSERT_TRUE(ref.dirty());
    // Invoke has to bind by itself here, because nothing has used the reference before it.
    EXPECT_EQ(ref.Invoke(), Value(7.0f));
    EXPECT_EQ(target->calls, 1);

    FloatMemberReference nothing(target, "Nothing");
    EXPECT_TRUE(nothing.Invoke().isNull());
    EXPECT_EQ(target->calls, 2);

    FloatMemberReference field(target, "speed");
    // Invoking a void method and invoking a field both yield a null Value, so null alone does not
    // tell a caller whether anything ran.
    EXPECT_TRUE(field.Invoke().isNull());
}

// The failed bind is not retried on each use: three accesses leave a single warning. It clears
// memberName but keeps the target, so the wanted name must be set again before a later rebind can
// succeed.
TEST_F(MemberReferenceTest, AnUnknownNameWarnsOnceAndStaysUnbound) {
    FloatMemberReference ref(target, "velocity");
    EXPECT_FLOAT_EQ(ref.GetValue(), 0.0f);
    ref.SetValue(5.0f);
    EXPECT_FLOAT_EQ(ref.GetValue(), 0.0f);
    EXPECT_EQ(CountLogs(LogType::Warning, "no member 'velocity' to bind on Target [ReferenceTarget]"), 1);
    EXPECT_EQ(ref.Target(), target);
    EXPECT_EQ(ref.MemberKind(), 0);
    EXPECT_EQ(ref.memberName, "");
}

TEST_F(MemberReferenceTest, RebindsAfterAChange) {
    FloatMemberReference ref(target, "speed");
    EXPECT_FLOAT_EQ(ref.GetValue(), 2.5f);
    // Assigning memberName does not mark the reference dirty. Code that changes it must call
    // Rebind, or the old member stays in use.
    ref.memberName = "Height";
    EXPECT_FLOAT_EQ(ref.GetValue(), 2.5f) << "a clean reference keeps its binding";
    ref.Rebind();
    EXPECT_FLOAT_EQ(ref.GetValue(), 1.5f);

    auto* other = GameObject::Create("Other")->AddComponent<ReferenceTarget>();
    other->set_Height(8.0f);
    ref.target = Ref(other);
    // Stands in for the deserialiser, which calls this after filling the fields. It makes the
    // reference bind anew, still by the name Height, now on the other object.
    ref.OnAfterDeserialize();
    EXPECT_FLOAT_EQ(ref.GetValue(), 8.0f);
}

TEST_F(MemberReferenceTest, AnEmptyNameOrMissingTargetClearsTheBinding) {
    FloatMemberReference ref(target, "speed");
    ref.GetValue();
    // An empty name is a request to unbind, so it drops the target too and logs no warning, unlike
    // an unknown name.
    ref.BindByName(target, "");
    EXPECT_EQ(ref.Target(), nullptr);
    EXPECT_FALSE(ref.GetField().member);
    EXPECT_EQ(CountLogs(LogType::Warning, "no member"), 0);

    Ref<ReferenceTarget> doomed(GameObject::Create("Doomed")->AddComponent<ReferenceTarget>());
    FloatMemberReference lost(doomed.get(), "speed");
    EXPECT_FLOAT_EQ(lost.GetValue(), 2.5f);
    // Destroying the target under a bound reference must leave it usable: reads return 0, writes
    // do nothing and the description falls back to the unbound text.
    Object::DestroyImmediate(doomed->gameObject());
    EXPECT_FLOAT_EQ(lost.GetValue(), 0.0f);
    lost.SetValue(1.0f);
    EXPECT_EQ(lost.ToString(), "(unbound member reference)");
}

TEST_F(MemberReferenceTest, ObjectReferencesReadAnyValue) {
    ObjectMemberReference label(target, "label");
    EXPECT_EQ(label.GetValue(), Value("hill"));
    label.SetValue(Value("valley"));
    EXPECT_EQ(target->label, "valley");
    ObjectMemberReference twice(target, "CountTwice");
    EXPECT_EQ(twice.GetValue(), Value(6));
}

TEST_F(MemberReferenceTest, DescribesItself) {
    FloatMemberReference ref(target, "speed");
    // Describing a reference does not bind it, so the text changes only after the first GetValue.
    EXPECT_EQ(ref.ToString(), "(unbound member reference)");
    ref.GetValue();
    EXPECT_EQ(ref.ToString(), "Target [ReferenceTarget].speed");
}

TEST_F(MemberReferenceTest, ListsEveryMemberWithoutAName) {
    auto members = MemberReference<>::FindMembers(target);
    // Looks names up instead of comparing the full list, since the component's base types may
    // contribute members of their own.
    auto has = [&](const std::string& name) {
        for (const auto& m : members)
            if (m.name() == name) return true;
        return false;
    };
    for (const char* name : {"speed", "count", "label", "Width", "Height", "Compute", "Scale"})
        EXPECT_TRUE(has(name)) << name;
}

TEST_F(MemberReferenceTest, ASceneFileSetsTheReferenceAndItBindsOnFirstUse) {
    testing_support::TempContent content;
    // The poller reads speed from Source and passes it to Scale on Sink. Both links name an object
    // id and a component type, which the loader turns into references.
    auto path = content.Write("scenes/poll.scene.json", R"({
      "format": 1,
      "objects": [
        {"id": "source", "name": "Source", "components": [
          {"type": "ReferenceTarget", "fields": {"speed": 4.5}}]},
        {"id": "sink", "name": "Sink", "components": [{"type": "ReferenceTarget"}]},
        {"name": "Poller", "components": [
          {"type": "MemberValueEvent", "fields": {
            "source": {"target": {"ref": "source", "component": "ReferenceTarget"}, "memberName": "speed"},
            "onValue": {"calls": [{"target": {"ref": "sink", "component": "ReferenceTarget"}, "method": "Scale"}]}}}]}
      ]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
    // One frame must pass before the poller has bound its source, read 4.5 and raised its event.
    Frames(1);
    auto* sink = GameObject::Find("Sink")->GetComponent<ReferenceTarget>();
    EXPECT_FLOAT_EQ(sink->scaled, 4.5f);

    auto* poller = GameObject::Find("Poller")->GetComponent<game::MemberValueEvent>();
    // With a default context the target is written as the object itself, not as an id from the
    // scene file.
    SerializeContext plain;
    const FieldInfo* field = game::MemberValueEvent::StaticType().FindField("source");
    Value written = field->get(static_cast<Object*>(poller), plain);
    EXPECT_EQ(*written.Find("memberName"), Value("speed"));
    EXPECT_EQ(written.Find("target")->asObject(), GameObject::Find("Source")->GetComponent<ReferenceTarget>());
}

}  // namespace
