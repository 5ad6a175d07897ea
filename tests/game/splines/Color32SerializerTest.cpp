/*
 * Checks that a Color32 is written as an array of four numbers from 0 to 1 and read back from
 * three or four.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/splines/Color32Serializer.h"

using namespace engine;

namespace {

TEST(Color32Serializer, ByteColoursAreWrittenAndReadAsColoursInZeroToOne) {
    SerializeContext context;
    const Value written = Serializer<Color32>::ToValue(Color32(255, 51, 0, 102), context);
    ASSERT_EQ(written.asArray().size(), 4u);
    EXPECT_FLOAT_EQ(written.asArray()[1].asFloat(), 0.2f);
    EXPECT_FLOAT_EQ(written.asArray()[3].asFloat(), 0.4f);
    struct Case {
        const char* name;
        Value::Array value;
        Color32 expected;
    };
    // Reading scales by 255 and rounds, so 0.5 gives 127.5 and then 128; a missing alpha counts as
    // 255, and numbers outside 0 to 1 are clamped.
    const Case cases[] = {
        {"four", {Value(1.0), Value(0.2), Value(0.0), Value(0.4)}, Color32(255, 51, 0, 102)},
        {"three are opaque", {Value(0.0), Value(0.5), Value(1.0)}, Color32(0, 128, 255, 255)},
        {"clamped", {Value(-1.0), Value(2.0), Value(1), Value(0)}, Color32(0, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        Color32 out;
        Serializer<Color32>::FromValue(Value(c.value), out, context);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    Color32 out;
    // One number is too few for a colour.
    EXPECT_THROW(Serializer<Color32>::FromValue(Value(Value::Array{Value(1)}), out, context), ValueError);
}

}  // namespace
