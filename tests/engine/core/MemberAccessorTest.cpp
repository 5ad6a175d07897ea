/*
 * Checks reading and writing an object's members by name through MemberAccessor, as flat arrays of
 * floats and as typed values. AccessProbe registers plain fields and getter/setter properties; the
 * fixture looks a name up in the probe's TypeInfo and binds an accessor to what it finds, and the
 * tests compare the accessor's view with the probe's own members. ValueShape says how many floats
 * a type takes and what its parts are called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MemberAccessor.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AccessProbe : public MonoBehaviour {
    ENGINE_OBJECT(AccessProbe, MonoBehaviour)
public:
    float level = 0.0f;
    int count = 0;
    bool flag = false;
    Quaternion turn = Quaternion::identity();
    Color tint;
    double precise() const { return precise_; }
    void set_precise(double value) {
        precise_ = value;
        ++writes;
    }
    Vector3 offset() const { return offset_; }
    void set_offset(const Vector3& value) {
        offset_ = value;
        ++writes;
    }
    int steps() const { return steps_; }
    void set_steps(int value) {
        steps_ = value;
        ++writes;
    }
    // Public, so a test can look at the stored value without going through the getter.
    double precise_ = 0.0;
    Vector3 offset_;
    int steps_ = 0;
    // Bumped by the setters alone, so it tells a write through a setter from a direct store into a
    // field.
    int writes = 0;
};

ENGINE_REGISTER(AccessProbe) {
    type.Field("level", &AccessProbe::level)
        .Field("count", &AccessProbe::count)
        .Field("flag", &AccessProbe::flag)
        .Field("turn", &AccessProbe::turn)
        .Field("tint", &AccessProbe::tint)
        .Property("precise", &AccessProbe::precise, &AccessProbe::set_precise)
        .Property("offset", &AccessProbe::offset, &AccessProbe::set_offset)
        .Property("steps", &AccessProbe::steps, &AccessProbe::set_steps);
}

class MemberAccessorTest : public testing_support::WorldTest {
protected:
    AccessProbe* probe = GameObject::Create("Probe")->AddComponent<AccessProbe>();

    // Fields are tried first, then properties. The name must be registered as one of the two,
    // since the property found is dereferenced at once.
    MemberAccessor Access(const std::string& name) {
        const TypeInfo& type = probe->GetType();
        if (const FieldInfo* f = type.FindField(name)) return MemberAccessor(*probe, *f);
        return MemberAccessor(*probe, *type.FindProperty(name));
    }
};

TEST_F(MemberAccessorTest, PartsGoInAndComeBackByShape) {
    struct Case {
        const char* member;
        const char* shape;
        std::vector<float> written;
        std::vector<float> read;
        bool runsSetter;
    };
    // An int rounds to nearest, so 2.6 reads back as 3, and (0, 0, 0, 2) is normalized to (0, 0,
    // 0, 1). The rows share one probe: the 0.5 row starts with the flag still true from the 0.6
    // row, so reading 0 proves that the write took place.
    const Case cases[] = {
        {"level", "float", {2.5f}, {2.5f}, false},
        {"count", "int", {2.6f}, {3.0f}, false},
        {"flag", "bool", {0.6f}, {1.0f}, false},
        {"flag", "bool", {0.5f}, {0.0f}, false},
        {"turn", "Quaternion", {0, 0, 0, 2}, {0, 0, 0, 1}, false},
        {"tint", "Color", {0.5f, 0.25f, 0, 1}, {0.5f, 0.25f, 0, 1}, false},
        {"precise", "double", {0.25f}, {0.25f}, true},
        {"offset", "Vector3", {1, 2, 3}, {1, 2, 3}, true},
        {"steps", "int", {2.6f}, {3.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const ValueShape* shape = ValueShape::Find(c.shape);
        ASSERT_NE(shape, nullptr);
        // WriteParts gets a bare pointer, so the array must hold as many floats as the shape has
        // parts.
        ASSERT_EQ(size_t(shape->parts), c.written.size());
        MemberAccessor access = Access(c.member);
        int writesBefore = probe->writes;
        access.WriteParts(*shape, c.written.data());
        EXPECT_EQ(probe->writes - writesBefore, c.runsSetter ? 1 : 0);
        // No row expects -1, so a part that ReadParts leaves untouched shows up as a mismatch.
        std::vector<float> read(c.read.size(), -1.0f);
        access.ReadParts(*shape, read.data());
        EXPECT_EQ(read, c.read);
    }
    // Looks at the members directly, so a write and a read that err in the same way can't hide
    // each other.
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->steps_, 3);
    EXPECT_DOUBLE_EQ(probe->precise_, 0.25);
}

TEST_F(MemberAccessorTest, TypedValuesReachFieldsAndProperties) {
    Access("offset").Set(Vector3(4, 5, 6));
    EXPECT_EQ(probe->offset_, Vector3(4, 5, 6));
    EXPECT_EQ(Access("offset").Get<Vector3>(), Vector3(4, 5, 6));

    MemberAccessor level = Access("level");
    level.Set(1.5f);
    EXPECT_FLOAT_EQ(probe->level, 1.5f);
    // Changed behind the accessor's back: Get must read the live member, not a value kept from
    // Set.
    probe->level = 7.0f;
    EXPECT_FLOAT_EQ(level.Get<float>(), 7.0f);
    // Another type than the field's goes through the registry's values.
    EXPECT_DOUBLE_EQ(level.Get<double>(), 7.0);

    EXPECT_EQ(Access("steps").GetValue(), Value(0));
    Access("steps").SetValue(Value(9));
    EXPECT_EQ(probe->steps_, 9);
}

TEST_F(MemberAccessorTest, TheOwnerReadsNullOnceDestroyed) {
    MemberAccessor access = Access("level");
    EXPECT_EQ(access.owner(), probe);
    // The component dies with its GameObject, and an accessor made before that must notice.
    Object::DestroyImmediate(probe->gameObject());
    EXPECT_EQ(access.owner(), nullptr);
    EXPECT_FALSE(MemberAccessor());
}

TEST(ValueShapes, NamesAndParts) {
    struct Case {
        const char* type;
        const char* part;
        int index;
    };
    const Case cases[] = {
        {"Vector2", "y", 1}, {"Vector2", "z", -1}, {"Vector3", "z", 2},   {"Vector4", "w", 3}, {"Quaternion", "w", 3},
        {"Color", "a", 3},   {"Color", "x", -1},   {"Vector3", "xy", -1}, {"float", "x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.part);
        const ValueShape* shape = ValueShape::Find(c.type);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->PartOf(c.part), c.index);
        // Lookup by C++ type must give the very same object as lookup by name, not an equal copy.
        EXPECT_EQ(ValueShape::Find(*shape->cppType), shape);
    }
    EXPECT_EQ(ValueShape::Find("string"), nullptr);
    EXPECT_EQ(ValueShape::Find(typeid(std::string)), nullptr);
}

}  // namespace
