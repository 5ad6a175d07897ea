#include <gtest/gtest.h>

#include <vector>

#include "game/splines/Color32Serializer.h"

using namespace engine;

namespace {

TEST(Color32Serializer, WritesFourBytesAndReadsThreeOrFour) {
    SerializeContext context;
    const Value written = Serializer<Color32>::ToValue(Color32(255, 128, 0, 7), context);
    ASSERT_EQ(written.asArray().size(), 4u);
    EXPECT_EQ(written.asArray()[1].asInt(), 128);
    struct Case {
        const char* name;
        Value::Array value;
        Color32 expected;
    };
    const Case cases[] = {
        {"four", {Value(1), Value(2), Value(3), Value(4)}, Color32(1, 2, 3, 4)},
        {"three are opaque", {Value(10), Value(20), Value(30)}, Color32(10, 20, 30, 255)},
        {"clamped", {Value(-5), Value(300), Value(12.0), Value(255)}, Color32(0, 255, 12, 255)},
    };
    for (const Case& c : cases) {
        Color32 out;
        Serializer<Color32>::FromValue(Value(c.value), out, context);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    Color32 out;
    EXPECT_THROW(Serializer<Color32>::FromValue(Value(Value::Array{Value(1)}), out, context), ValueError);
}

}  // namespace
