/*
 * Checks the member descriptions that TypeBuilder records in a TypeInfo: which fields count as
 * authored, how marks carry over to a subclass, and what an enum field knows of its members. Gauge
 * and DialGauge are a base and a subclass that mark some fields as runtime state, and Compass sets
 * an enum field beside a plain int. The tests read the descriptions from StaticType and reach
 * values through a field's get and set, with no world needed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

namespace typeinfotest {
enum class Heading { North, East, South, West };
}
// Stands outside namespace typeinfotest, so the enum is named in full. The numbers repeat the
// enumerators' own values, which count up from 0.
ENGINE_ENUM(typeinfotest::Heading, {"North", 0}, {"East", 1}, {"South", 2}, {"West", 3})

namespace typeinfotest {

class Gauge : public MonoBehaviour {
    ENGINE_OBJECT(Gauge, MonoBehaviour)
public:
    float scale = 1;
    float reading = 0;
    bool settled = false;
};

class DialGauge : public Gauge {
    ENGINE_OBJECT(DialGauge, Gauge)
public:
    int ticks = 12;
    int lastTick = 0;
};

ENGINE_REGISTER(Gauge) {
    // A mark applies to the field added just before it, so the order of the chain matters: reading
    // and settled become runtime state, scale doesn't, and only settled is hidden.
    type.Field("scale", &Gauge::scale)
        .Field("reading", &Gauge::reading)
        .RuntimeState()
        .Field("settled", &Gauge::settled)
        .RuntimeState()
        .Hidden();
}

ENGINE_REGISTER(DialGauge) {
    type.Field("ticks", &DialGauge::ticks).Field("lastTick", &DialGauge::lastTick).RuntimeState();
}

class Compass : public MonoBehaviour {
    ENGINE_OBJECT(Compass, MonoBehaviour)
public:
    Heading heading = Heading::North;
    int turns = 0;
};

ENGINE_REGISTER(Compass) { type.Field("heading", &Compass::heading).Field("turns", &Compass::turns); }

namespace {

// Keeps the order of the fields, so comparing the result also checks that a base's fields come
// before those of its subclass.
std::vector<std::string> Names(const std::vector<const FieldInfo*>& fields) {
    std::vector<std::string> names;
    for (const FieldInfo* f : fields) names.push_back(f->name);
    return names;
}

TEST(TypeInfo, RuntimeStateIsLeftOutOfAuthoredFieldsOnly) {
    const TypeInfo& type = DialGauge::StaticType();
    EXPECT_EQ(Names(type.authoredFields()), (std::vector<std::string>{"scale", "ticks"}))
        << "the marks of a base apply to its subclasses";
    EXPECT_EQ(Names(type.fields()), (std::vector<std::string>{"scale", "reading", "settled", "ticks", "lastTick"}));

    const FieldInfo* settled = type.FindField("settled");
    ASSERT_NE(settled, nullptr) << "marked fields are still found by name";
    EXPECT_TRUE(settled->runtimeState);
    EXPECT_TRUE(settled->meta.hidden) << "the mark and Hidden are independent";
    EXPECT_FALSE(type.FindField("scale")->runtimeState);

    DialGauge gauge;
    gauge.reading = 0.75f;
    SerializeContext context;
    // 0.75 is exact in both float and double, so plain equality holds after the widening.
    EXPECT_EQ(type.FindField("reading")->get(static_cast<Object*>(&gauge), context).asDouble(), 0.75);
    // Being left out of the authored list doesn't make a field read-only.
    type.FindField("lastTick")->set(static_cast<Object*>(&gauge), Value(3), context);
    EXPECT_EQ(gauge.lastTick, 3);
}

TEST(TypeInfo, RuntimeStateMarksFieldsOnly) {
    struct Case {
        const char* name;
        void (*describe)(TypeBuilder<Gauge>&);
    };
    // The mark needs a field as the latest member. In the first case there is no member yet; in
    // the second the latest one is a property.
    const Case cases[] = {
        {"before any member", [](TypeBuilder<Gauge>& b) { b.RuntimeState(); }},
        {"after a property",
         [](TypeBuilder<Gauge>& b) { b.Property("twice", [](const Gauge& g) { return g.scale * 2; }).RuntimeState(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A throwaway TypeInfo for each case leaves Gauge's real registration alone.
        TypeInfo info("Probe", nullptr);
        TypeBuilder<Gauge> builder(info);
        EXPECT_THROW(c.describe(builder), std::logic_error);
    }
}

TEST(TypeInfo, AnEnumFieldKnowsItsMembersForAnInspector) {
    const TypeInfo& type = Compass::StaticType();
    const FieldInfo* heading = type.FindField("heading");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(heading->enumInfo, nullptr);
    std::vector<std::string> names;
    // enumInfo is called to get the members, so it must be tested for null first; for a field that
    // isn't an enum it is null, as turns shows.
    for (const EnumMember& m : heading->enumInfo().members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"North", "East", "South", "West"}));
    EXPECT_EQ(type.FindField("turns")->enumInfo, nullptr);
}

}  // namespace
}  // namespace typeinfotest
