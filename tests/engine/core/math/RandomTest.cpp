/*
 * Checks the random generator that the static Random functions take from the current World. The
 * fixture holds a World for each test, and most tests seed it with InitState first, so their draws
 * repeat from run to run. The tests cover replay from seeds and saved states, the ends of the int
 * and float ranges, the shapes of geometric draws, and the separation of one world's sequence from
 * another's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/math/Random.h"

using namespace engine;

namespace {

// The generator is the current world's.
class RandomTest : public ::testing::Test {
protected:
    // Must exist before a test draws. It is built anew for each test, so no generator state
    // carries over between them.
    World world;
};

TEST_F(RandomTest, ReseedingRepeatsTheSequenceAndSeedsDiffer) {
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<float> values;
        for (int i = 0; i < 16; ++i) values.push_back(Random::value());
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(draw(0), draw(0));
    EXPECT_EQ(draw(-7), draw(-7));
}

TEST_F(RandomTest, SavedStateReplaysTheSequence) {
    Random::InitState(5);
    Random::value();
    Random::State saved = Random::state();
    // The argument types pick the overload: floats include the upper end, ints exclude it. Both
    // kinds of draw must replay from the saved state.
    float a = Random::Range(0.0f, 100.0f);
    int b = Random::Range(0, 1000);
    Random::set_state(saved);
    EXPECT_EQ(Random::state(), saved);
    EXPECT_EQ(Random::Range(0.0f, 100.0f), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperEnd) {
    struct Case {
        const char* name;
        int min, max;
        int lowest, highest;
    };
    const Case cases[] = {
        {"small", 0, 3, 0, 2}, {"negative", -5, -2, -5, -3}, {"reversed gives (max, min]", 3, 0, 1, 3},
        {"empty", 4, 4, 4, 4}, {"one value", 9, 10, 9, 9},
    };
    Random::InitState(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // The size shows that there are no gaps between the ends. With at most three possible
        // values, 2000 draws leave practically no chance of missing one.
        EXPECT_EQ(int(seen.size()), c.highest - c.lowest + 1);
    }
}

TEST_F(RandomTest, IntRangeSpanningAllIntsDoesNotOverflow) {
    Random::InitState(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, which does not fit in an int, so computing max - min in int would
        // overflow.
        int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, FloatRangeIsClosedAndAcceptsReversedEnds) {
    struct Case {
        const char* name;
        float min, max;
    };
    const Case cases[] = {{"ordinary", -2.0f, 3.0f}, {"reversed", 3.0f, -2.0f}, {"empty", 1.5f, 1.5f}};
    Random::InitState(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts reversed ends in order, so the same two bounds serve for 3 to -2 as for -2 to 3.
        float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST_F(RandomTest, ValueReachesBothEnds) {
    // States whose next xorshift128 output has its low 23 bits all clear and
    // all set: those draws must give exactly 0 and 1.
    struct Case {
        const char* name;
        Random::State state;
        float expected;
    };
    // With a first word of 0, the next xorshift128 output is the last word xored with itself
    // shifted right by 19. For 0x7FFFF0 the shift gives 0xF, which fills the four clear low bits
    // and makes 0x7FFFFF; for 0 the output is 0. The middle words keep the state from being all
    // zero.
    const Case cases[] = {{"all bits clear", {0, 1, 1, 0}, 0.0f}, {"all bits set", {0, 1, 1, 0x7FFFF0u}, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::set_state(c.state);
        EXPECT_EQ(Random::value(), c.expected);
        // The call to value() advanced the generator, so the state is set again to get the same
        // draw.
        Random::set_state(c.state);
        EXPECT_EQ(Random::Range(-2.0f, 5.0f), c.expected == 0.0f ? -2.0f : 5.0f);
    }
}

TEST_F(RandomTest, GeometricDrawsStayInTheirShapes) {
    Random::InitState(7);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f + 1e-6f);
        Vector3 onSphere = Random::onUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        // For 2000 independent uniform directions the mean has a length of about 1 / sqrt(2000),
        // or 0.022, well inside the limit of 0.1 below.
        sum += onSphere;
        Quaternion r = Random::rotation(), u = Random::rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-5f);
        ASSERT_NEAR(Quaternion::Dot(u, u), 1.0f, 1e-5f);
    }
    // Uniform on the sphere: the mean direction is near the centre.
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}

TEST_F(RandomTest, ColorHSVStaysInTheGivenRanges) {
    Random::InitState(11);
    for (int i = 0; i < 500; ++i) {
        Color c = Random::ColorHSV(0, 1, 0.5f, 1, 0.25f, 0.5f, 0.2f, 0.4f);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        // Saturation and value pass through RGB and back, so they get a rounding margin; alpha is
        // not converted and is held to its exact limits.
        ASSERT_GE(s, 0.5f - 1e-5f);
        ASSERT_GE(v, 0.25f - 1e-5f);
        ASSERT_LE(v, 0.5f + 1e-5f);
        ASSERT_GE(c.a, 0.2f);
        ASSERT_LE(c.a, 0.4f);
    }
    Color opaque = Random::ColorHSV();
    EXPECT_EQ(opaque.a, 1.0f);
}

TEST_F(RandomTest, AWorldMadeInsideAnotherLeavesItsSequenceAlone) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 8; ++i) values.push_back(Random::value());
        return values;
    };
    Random::InitState(21);
    const std::vector<float> expected = draw();
    const std::vector<float> expectedNext = draw();
    Random::InitState(21);
    // Uses up the first eight draws again, which leaves the outer generator just before
    // expectedNext.
    EXPECT_EQ(draw(), expected);
    {
        World inner;
        const Random::State fresh = Random::state();
        Random::InitState(0);
        EXPECT_EQ(Random::state(), fresh) << "a new world's generator is as after InitState(0)";
        Random::InitState(99);
        // Moves the inner generator on, so a state shared between the worlds would show up after
        // the scope ends.
        draw();
    }
    EXPECT_EQ(draw(), expectedNext) << "the outer world's sequence goes on where it was";
}

}  // namespace
