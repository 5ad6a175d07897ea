/*
 * Checks how a float or int range is mapped onto another, and how random ranges draw. A value is
 * first normalised to a factor within the input range, then that factor is interpolated across the
 * output range, with clamping and a curve as options on the way. The integer form cuts its output
 * into equal bins instead of blending. JSON reading and writing of a mapping is covered as well,
 * and the random draws need a live World, because the generator belongs to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/scene/JsonUtility.h"
#include "game/framework/Mapping.h"
#include "game/framework/RandomRange.h"

using namespace engine;
using game::Mapping;
using game::MappingInt;

namespace {

// With the input range reversed to 10..2, the value 4 gives (4 - 10) / (2 - 10) = 0.75, so a range
// may run downwards. An empty input range yields factor 0 and therefore the output minimum, here
// 7, however far away the value lies.
TEST(MappingTest, MapsBetweenRanges) {
    struct Case {
        const char* name;
        Mapping mapping;
        bool clamp;
        bool curve;
        float value;
        float expected;
    } cases[] = {
        {"inside", Mapping(0, 10, 100, 200), true, false, 5, 150},
        {"below, clamped", Mapping(0, 10, 100, 200), true, false, -5, 100},
        {"below, unclamped", Mapping(0, 10, 100, 200), false, false, -5, 50},
        {"above, clamped", Mapping(0, 10, 100, 200), true, false, 15, 200},
        {"reversed input range", Mapping(10, 2, 0, 1), true, false, 4, 0.75f},
        {"empty input range", Mapping(3, 3, 7, 9), false, false, 12, 7},
        {"linear default curve", Mapping(0, 10, 100, 200), true, true, 2.5f, 125},
        {"linear curve, clamped", Mapping(0, 10, 100, 200), true, true, -5, 100},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mapping.Clamp = c.clamp;
        c.mapping.UseCurve = c.curve;
        EXPECT_FLOAT_EQ(c.mapping.Map(c.value), c.expected);
    }
}

// Lerp without a flag extrapolates: 2 + (4 - 2) * 1.5 = 5, while the clamped form stops at the
// upper end, 4.
TEST(MappingTest, StaticRangeOperations) {
    EXPECT_FLOAT_EQ(Mapping::Normalize(true, 5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(Mapping::Normalize(false, 20, 0, 10), 2.0f);
    EXPECT_FLOAT_EQ(Mapping::Normalize(true, 20, 0, 10), 1.0f);
    EXPECT_FLOAT_EQ(Mapping::Normalize(true, 4, 4, 4), 0.0f);
    // The Vector2 form of an empty range gives 0 too, instead of dividing by zero.
    EXPECT_EQ(Mapping::Normalize(false, 4, Vector2(4, 4)), 0.0f);
    EXPECT_EQ(Mapping::Normalize(false, 9, Vector2(4, 4)), 0.0f);
    EXPECT_FLOAT_EQ(Mapping::Map(true, 5, 0, 10, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mapping::Map(false, 15, Vector2(0, 10), Vector2(0, 2)), 3.0f);
    EXPECT_FLOAT_EQ(Mapping::Lerp(Vector2(2, 4), 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mapping::Lerp(true, Vector2(2, 4), 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mapping::LerpUnclamped(2, 4, -1), 0.0f);
    EXPECT_FLOAT_EQ(Mapping::ClampValue(7, 0, 5), 5.0f);
}

// The range 0..2 holds three integers, so the factor is scaled by 3 and truncated: 0.5 gives 1.5,
// hence 1, and 1.5 gives 4.5, hence 4. Factor 1 would land on 3, one past the end, and is kept in
// the last bin. NaN yields 0 here, and results too large for int saturate at its limits.
TEST(MappingTest, IntegerMappingCutsTheOutputIntoBins) {
    struct Case {
        const char* name;
        float factor;
        int expected;
    } cases[] = {
        {"zero", 0.0f, 0},
        {"half", 0.5f, 1},
        {"just below one", 0.99f, 2},
        {"one", 1.0f, 2},
        {"beyond one, unclamped", 1.5f, 4},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
        {"huge", 1e20f, std::numeric_limits<int>::max()},
        {"huge negative", -1e20f, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MappingInt::Interpolate(0, 2, c.factor), c.expected);
    }
    // Truncation is towards zero and happens after the minimum is added: eleven bins give -5 + 0.1
    // * 11 = -3.9, which becomes -3. Rounding down would give -4.
    EXPECT_EQ(MappingInt::Interpolate(-5, 5, 0.1f), -3);
}

TEST(MappingTest, IntegerNormalisation) {
    EXPECT_FLOAT_EQ(MappingInt::Normalize(5, 0, 10, true), 0.5f);
    EXPECT_FLOAT_EQ(MappingInt::Normalize(20, 0, 10, false), 2.0f);
    EXPECT_FLOAT_EQ(MappingInt::Normalize(20, 0, 10, true), 1.0f);
    EXPECT_EQ(MappingInt::Normalize(3, 3, 3, false), 0.0f);
    // The width of this range does not fit in an int, so the differences have to be taken in a
    // wider type to reach 1.
    EXPECT_FLOAT_EQ(MappingInt::Normalize(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), false),
                    1.0f);

    MappingInt mapping(0, 10, 0, 2);
    EXPECT_EQ(mapping.Map(5), 1);
    EXPECT_EQ(mapping.Map(10), 2);
    EXPECT_EQ(mapping.Map(-3), 0);
    EXPECT_EQ(mapping.ToMin(), 0);
    EXPECT_EQ(mapping.ToMax(), 2);
}

TEST(MappingTest, ReadsAndWritesItsFields) {
    Mapping read = JsonUtility::FromJson<Mapping>(R"({"From": [0, 4], "To": [10, 20], "Clamp": false})");
    // The value 8 lies at factor 2 of 0..4, so 10 + 10 * 2 = 30 shows that the false Clamp was
    // read. UseCurve is absent from the JSON and stays false.
    EXPECT_FLOAT_EQ(read.Map(8), 30.0f);
    EXPECT_FALSE(read.UseCurve);
    std::string json = JsonUtility::ToJson(Mapping());
    EXPECT_NE(json.find("\"From\":[0.0,1.0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Clamp\":true"), std::string::npos) << json;
}

TEST(RandomRangeTest, DrawsFromTheRangeWithBothEnds) {
    World world;  // whose generator draws
    Random::InitState(7);
    game::RandomIntRange ints(5, 10);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(ints.RandomValue());
    // Comparing whole sets checks two things at once: no draw falls outside 5..10, and both ends
    // do turn up within the 500 draws.
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10}));

    game::RandomFloatRange floats(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        float f = floats.RandomValue();
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }

    game::RandomIntRange top(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max());
    EXPECT_EQ(top.RandomValue(), std::numeric_limits<int>::max() - 1);
}

}  // namespace
