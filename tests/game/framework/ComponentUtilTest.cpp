/*
 * Tests a group of small helpers: copying members between components, searching parents, binding
 * property accessors by name, reading sequences and dictionaries, loading a keyed JSON table and
 * checking arguments. The component types are registered with members chosen to hit the different
 * cases of the copy, and the two records give the loader a list to index. Tests that create game
 * objects run in a world fixture, and the others need none.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/ArgumentCheck.h"
#include "game/framework/ComponentUtil.h"
#include "game/framework/Dictionaries.h"
#include "game/framework/IntQuad.h"
#include "game/framework/KeyValueJsonLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ComponentUtil;

namespace componentutiltest {

// The members cover the cases a copy has to tell apart: plain fields, a writable property, a
// read-only one, a deprecated one and one whose setter throws. Late exists to be copied after the
// one that throws.
class CopySource : public MonoBehaviour {
    ENGINE_OBJECT(CopySource, MonoBehaviour)
public:
    float volume = 1.0f;
    int priority = 128;

    float Pitch() const { return pitch_; }
    void set_Pitch(float value) { pitch_ = value; }
    float Length() const { return length_; }
    float Legacy() const { return legacy_; }
    void set_Legacy(float value) { legacy_ = value; }
    float Fragile() const { return 0.0f; }
    void set_Fragile(float) { throw std::runtime_error("cannot be set"); }
    float Late() const { return late_; }
    void set_Late(float value) { late_ = value; }

    float length_ = 3.0f;
    float pitch_ = 1.0f;
    float legacy_ = 0.0f;
    float late_ = 0.0f;
};

// As a derived type it can be the source of a copy into a CopySource, but a CopySource cannot be
// the source of a copy into it.
class CopySourceChild : public CopySource {
    ENGINE_OBJECT(CopySourceChild, CopySource)
public:
    float extra = 0.0f;
};

class CopyStranger : public MonoBehaviour {
    ENGINE_OBJECT(CopyStranger, MonoBehaviour)
};

class ParentMarker : public MonoBehaviour {
    ENGINE_OBJECT(ParentMarker, MonoBehaviour)
};

ENGINE_REGISTER(CopySource) {
    // Order matters in this chain. Deprecated marks the property registered just before it, which
    // is Legacy, and Late must follow Fragile so that a copy which stopped at the failing setter
    // would leave Late at 0. Length is read-only because it is given no setter.
    type.Field("volume", &CopySource::volume)
        .Field("priority", &CopySource::priority)
        .Property("Pitch", &CopySource::Pitch, &CopySource::set_Pitch)
        .Property("Length", &CopySource::Length)
        .Property("Legacy", &CopySource::Legacy, &CopySource::set_Legacy)
        .Deprecated()
        .Property("Fragile", &CopySource::Fragile, &CopySource::set_Fragile)
        .Property("Late", &CopySource::Late, &CopySource::set_Late);
}
ENGINE_REGISTER(CopySourceChild) { type.Field("extra", &CopySourceChild::extra); }
ENGINE_REGISTER(CopyStranger) {}
ENGINE_REGISTER(ParentMarker) {}

struct TableEntry {
    std::string key;
    int value = 0;
};

struct Table {
    std::vector<TableEntry> entries;
    // This map is not registered as a field, so the JSON does not fill it directly; the loader
    // builds it from the keys of the entries.
    std::map<std::string, TableEntry> byKey;
};

}  // namespace componentutiltest

ENGINE_DECLARE_RECORD(componentutiltest::TableEntry)
ENGINE_DECLARE_RECORD(componentutiltest::Table)

ENGINE_REGISTER_RECORD(componentutiltest::TableEntry, ComponentUtilTableEntry) {
    type.Field("key", &componentutiltest::TableEntry::key).Field("value", &componentutiltest::TableEntry::value);
}
ENGINE_REGISTER_RECORD(componentutiltest::Table, ComponentUtilTable) {
    type.Field("entries", &componentutiltest::Table::entries);
}

namespace componentutiltest {
namespace {

class ComponentUtilTest : public testing_support::WorldTest {};

TEST_F(ComponentUtilTest, CopiesTheTypesOwnMembers) {
    auto* source = GameObject::Create("Source")->AddComponent<CopySourceChild>();
    // The values set here differ from the defaults, so a skipped member can be told from a copied
    // one. Length, for example, is 9 on the source and must still be 3 on the target.
    source->volume = 0.25f;
    source->priority = 7;
    source->pitch_ = 2.0f;
    source->length_ = 9.0f;
    source->legacy_ = 5.0f;
    source->late_ = 4.0f;
    source->extra = 8.0f;
    auto* target = GameObject::Create("Target")->AddComponent<CopySource>();

    CopySource* copy = ComponentUtil::CopyMembers<CopySource>(target, source);
    EXPECT_EQ(copy, target);
    EXPECT_FLOAT_EQ(target->volume, 0.25f);
    EXPECT_EQ(target->priority, 7);
    EXPECT_FLOAT_EQ(target->Pitch(), 2.0f);
    EXPECT_FLOAT_EQ(target->Length(), 3.0f) << "read-only properties are not copied";
    EXPECT_FLOAT_EQ(target->Legacy(), 0.0f) << "deprecated properties are not copied";
    EXPECT_FLOAT_EQ(target->Late(), 4.0f) << "a failing property does not stop the copy";
    // The warning carries the text of the setter's exception, so the failure is caught for that
    // one property and reported with its cause.
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot copy property Fragile: cannot be set"), 1);
}

TEST_F(ComponentUtilTest, CopiesNothingBetweenUnrelatedTypes) {
    auto* base = GameObject::Create("Base")->AddComponent<CopySource>();
    auto* child = GameObject::Create("Child")->AddComponent<CopySourceChild>();
    auto* stranger = GameObject::Create("Stranger")->AddComponent<CopyStranger>();
    base->volume = 0.5f;
    EXPECT_EQ(ComponentUtil::CopyMembers<MonoBehaviour>(base, stranger), nullptr);
    // The target comes first and the source second. Naming the shared base as the template type
    // does not help: a base object is no valid source for a derived target, and null is returned.
    EXPECT_EQ(ComponentUtil::CopyMembers<CopySource>(child, base), nullptr);
    // A refused copy writes nothing, so the child keeps its default of 1 and does not take the 0.5
    // of the base.
    EXPECT_FLOAT_EQ(child->volume, 1.0f);
}

TEST_F(ComponentUtilTest, FindsInStrictAncestorsOnly) {
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle");
    GameObject* leaf = GameObject::Create("Leaf");
    middle->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(middle->transform());
    auto* marker = root->AddComponent<ParentMarker>();
    // The marker sits on the root itself, yet a search from there finds nothing, because it begins
    // at the parent. From the leaf it passes the middle object, which has no marker, and goes on
    // to the root.
    EXPECT_EQ(ComponentUtil::FindInParents<ParentMarker>(root), nullptr);
    EXPECT_EQ(ComponentUtil::FindInParents<ParentMarker>(leaf->transform()), marker);
    EXPECT_EQ(ComponentUtil::FindInParents<ParentMarker>(leaf->transform()->GetComponent<Transform>()), marker);
    // The cast gives the null pointer a type, as the search takes game objects as well as
    // components. A missing start throws, which keeps it apart from the null result of a search
    // that found nothing.
    EXPECT_THROW(ComponentUtil::FindInParents<ParentMarker>(static_cast<GameObject*>(nullptr)),
                 game::NullReferenceError);
}

TEST_F(ComponentUtilTest, PropertyAccessorsAreBoundOnce) {
    auto* source = GameObject::Create("Source")->AddComponent<CopySource>();
    // GetMemberValue gives back a function that reads the property and GetMemberValueShared one
    // that writes it, both bound to this source.
    auto get = ComponentUtil::GetMemberValue<float>(source, "Pitch");
    auto set = ComponentUtil::GetMemberValueShared<float>(source, "Pitch");
    ASSERT_TRUE(get && set);
    set(1.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(get(), 1.5f);

    // An unknown name yields an empty function and a log entry, while the wrong value type or a
    // property without a setter throws as soon as the accessor is asked for.
    EXPECT_FALSE(ComponentUtil::GetMemberValue<float>(source, "Nope"));
    EXPECT_EQ(CountLogs(LogType::Log, "no property named Nope"), 1);
    EXPECT_THROW(ComponentUtil::GetMemberValue<int>(source, "Pitch"), game::InvalidCastError);
    EXPECT_THROW(ComponentUtil::GetMemberValueShared<float>(source, "Length"), game::InvalidCastError);

    Object::DestroyImmediate(source->gameObject());
    // The accessor outlives the component it was bound to, and calling it then throws instead of
    // reading a destroyed object.
    EXPECT_THROW(get(), game::NullReferenceError);
}

TEST(ComponentUtilSequenceTest, FirstAndLastElements) {
    std::vector<int> empty;
    std::vector<int> three{4, 5, 6};
    EXPECT_EQ(ComponentUtil::FirstElement(three), 4);
    EXPECT_EQ(ComponentUtil::LastElement(three), 6);
    EXPECT_THROW(ComponentUtil::FirstElement(empty), std::out_of_range);
    try {
        ComponentUtil::LastElement(empty);
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "the list has no last element");
        // The standard function rethrows only if the caught exception carries another one. This
        // therefore proves that the original range error is kept inside the one with the readable
        // message.
        EXPECT_THROW(std::rethrow_if_nested(e), std::out_of_range);
    }
}

TEST(ComponentUtilSequenceTest, JoinsTexts) {
    EXPECT_EQ(ComponentUtil::JoinToString(std::vector<int>{}, ", "), "");
    EXPECT_EQ(ComponentUtil::JoinToString(std::vector<std::string>{"one"}, ", "), "one");
    // The separator goes between elements only, and whole floats are written without a decimal
    // part, so 1, 2.5 and 3 give "1; 2.5; 3".
    EXPECT_EQ(ComponentUtil::JoinToString(std::vector<float>{1, 2.5f, 3}, "; "), "1; 2.5; 3");
    EXPECT_EQ(ComponentUtil::JoinToString(std::vector<game::IntQuad>{{1, 2, 3, 4}}, ","), "(1, 2, 3, 4)");
    std::vector<const char*> withNull{"a", nullptr};
    EXPECT_THROW(ComponentUtil::JoinToString(withNull, ","), game::NullReferenceError);
}

TEST(ComponentUtilSequenceTest, DictionaryLookups) {
    std::map<std::string, int> counts;
    // This lookup returns 0 for a missing key without inserting it, so the map stays empty.
    // GetOrAddValue does insert, and returns a reference: two increments take the same entry from
    // 0 to 2.
    EXPECT_EQ(game::GetValueOrDefault(counts, "a"), 0);
    EXPECT_TRUE(counts.empty());
    ++game::GetOrAddValue(counts, "a");
    ++game::GetOrAddValue(counts, "a");
    EXPECT_EQ(game::GetValueOrDefault(counts, "a"), 2);
    EXPECT_EQ(counts.size(), 1u);
}

TEST(ComponentUtilSequenceTest, LoadsAKeyedTable) {
    Table table = game::KeyValueJsonLoader::Load<Table>(
        R"({"entries": [{"key": "hill", "value": 3}, {"key": "rope", "value": 5}]})");
    ASSERT_EQ(table.byKey.size(), 2u);
    EXPECT_EQ(table.byKey.at("rope").value, 5);
    // The map can hold one entry for each key, so a repeated key is refused instead of one entry
    // replacing the other. Malformed text fails with the same exception type, but a missing list
    // gives a null reference error.
    EXPECT_THROW(game::KeyValueJsonLoader::Load<Table>(R"({"entries": [{"key": "a"}, {"key": "a"}]})"),
                 std::invalid_argument);
    EXPECT_THROW(game::KeyValueJsonLoader::Load<Table>(R"({})"), game::NullReferenceError);
    EXPECT_THROW(game::KeyValueJsonLoader::Load<Table>("{"), std::invalid_argument);
}

TEST(ArgumentCheckTest, RaisesTheFailureOfEachGuard) {
    using game::ArgumentCheck;
    EXPECT_NO_THROW(ArgumentCheck::Require([] { return true; }, "fine"));
    EXPECT_THROW(ArgumentCheck::Require([] { return false; }, "broken"), std::invalid_argument);
    try {
        // The guard takes the result of a check, not the pointer itself, so false stands for a
        // missing argument. The exception is caught by hand because its parameter name and text
        // are compared as well.
        ArgumentCheck::RequireNotNull(false, "spline");
        FAIL() << "no failure";
    } catch (const game::ArgumentNullError& e) {
        EXPECT_EQ(e.parameterName(), "spline");
        EXPECT_STREQ(e.what(), "argument 'spline' is missing");
    }
    EXPECT_NO_THROW(ArgumentCheck::RequireNotEmpty("text", "name"));
    EXPECT_THROW(ArgumentCheck::RequireNotEmpty("", "name"), std::invalid_argument);
    // Zero is the lowest value accepted, and -1 is the nearest one refused.
    EXPECT_NO_THROW(ArgumentCheck::RequireNonNegative(0, "index"));
    EXPECT_THROW(ArgumentCheck::RequireNonNegative(-1, "index"), game::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace componentutiltest
