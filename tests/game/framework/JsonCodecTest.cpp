#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "game/framework/JsonCodec.h"

namespace {

using game::JsonCodec;
using game::JsonCodecError;
using game::JsonDictionary;
using game::JsonList;
using game::JsonValue;

TEST(JsonCodecTest, ReadsTheContainersAndWritesThemBackInKeyOrder) {
    const std::string text = R"({"a":[1,2.5,"x",true,null],"b":{}})";
    JsonValue value = JsonCodec::Deserialize(text);
    ASSERT_TRUE(value.Is<JsonDictionary>());
    const JsonDictionary& dictionary = value.As<JsonDictionary>();
    ASSERT_EQ(dictionary.Count(), 2u);
    const JsonList& a = dictionary.Find("a")->As<JsonList>();
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0], JsonValue(int64_t{1}));
    EXPECT_EQ(a[1], JsonValue(2.5));
    EXPECT_EQ(a[2], JsonValue("x"));
    EXPECT_EQ(a[3], JsonValue(true));
    EXPECT_TRUE(a[4].IsNone());
    EXPECT_TRUE(dictionary.Find("b")->As<JsonDictionary>().empty());
    EXPECT_EQ(JsonCodec::Serialize(value), text);

    // The keys are not in alphabetical order, so this fails if the dictionary sorts them instead
    // of keeping the order read.
    JsonValue reordered = JsonCodec::Deserialize(R"({"z":1,"a":2,"m":3})");
    EXPECT_EQ(JsonCodec::Serialize(reordered), R"({"z":1,"a":2,"m":3})");
}

// An expected JsonValue() stands for none, which is the result both for a literal null and for
// text the reader gives up on.
struct ReadCase {
    const char* name;
    const char* text;
    JsonValue expected;
};

TEST(JsonCodecTest, ReadsEachValueKind) {
    // A number without point or exponent becomes int64_t. One past the largest,
    // 9223372036854775808, becomes a double instead of wrapping. A value too small for a double
    // turns into 0, one too large into none. An unknown word spoils the whole document: "[1,nope]"
    // gives none, not a list holding 1. Stray commas are skipped, text after the first value is
    // ignored, and a string with no closing quote runs to the end.
    const ReadCase cases[] = {
        {"negative integer", "-12", JsonValue(int64_t{-12})},
        {"point makes a float", "12.0", JsonValue(12.0)},
        {"exponent makes a float", "1e5", JsonValue(100000.0)},
        {"writer's exponent form", "1E+20", JsonValue(1e20)},
        {"negative exponent", "25e-1", JsonValue(2.5)},
        {"largest integer", "9223372036854775807", JsonValue(std::numeric_limits<int64_t>::max())},
        {"smallest integer", "-9223372036854775808", JsonValue(std::numeric_limits<int64_t>::min())},
        {"beyond int64 is a float", "9223372036854775808", JsonValue(9223372036854775808.0)},
        {"too small for a double is zero", "1e-400", JsonValue(0.0)},
        {"too large for a double", "1e400", JsonValue()},
        {"negative too large", "-1e400", JsonValue()},
        {"not a number word", "12abc", JsonValue()},
        {"lone minus", "-", JsonValue()},
        {"two points", "1.2.3", JsonValue()},
        {"infinity word", "-Infinity", JsonValue()},
        {"true", "true", JsonValue(true)},
        {"false", " false", JsonValue(false)},
        {"null", "null", JsonValue()},
        {"unknown word", "nope", JsonValue()},
        {"text after the first value is ignored", "[1] [2]", JsonValue(JsonList{int64_t{1}})},
        {"repeated key keeps its place and takes the last value", R"({"a":1,"b":0,"a":2})",
         JsonValue(JsonDictionary{{"a", int64_t{2}}, {"b", int64_t{0}}})},
        {"empty array", "[]", JsonValue(JsonList{})},
        {"commas are skipped", "[,1,,2,]", JsonValue(JsonList{int64_t{1}, int64_t{2}})},
        {"stray object close appends none", "[1}]", JsonValue(JsonList{int64_t{1}, JsonValue()})},
        {"colon between elements", "[1:2]", JsonValue()},
        {"key without colon", R"({"a" 1})", JsonValue()},
        {"key that is not a string", R"({a":1})", JsonValue()},
        {"unknown word as a value", R"({"a":nope})", JsonValue()},
        {"key without a value", R"({"a":,"b":1})", JsonValue()},
        {"unknown word inside an array", "[1,nope]", JsonValue()},
        {"trailing white space at the end is none", "[1 ", JsonValue()},
        {"empty text", "", JsonValue()},
        {"unicode white space",
         "\xC2\xA0[\xE2\x80\x83"
         "1\xE3\x80\x80]",
         JsonValue(JsonList{int64_t{1}})},
        {"unterminated string runs to the end", R"("abc)", JsonValue("abc")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonCodec::Deserialize(c.text), c.expected);
    }
}

TEST(JsonCodecTest, ReadsStringEscapesAsUtf8) {
    // The pair d83d, de00 combines to 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600, written as four
    // UTF-8 bytes. Half a pair alone becomes U+FFFD, the bytes EF BF BD, and the text after it,
    // such as the x, is kept.
    const ReadCase cases[] = {
        {"short escapes", R"("\"\\\/\b\f\n\r\t")", JsonValue("\"\\/\b\f\n\r\t")},
        {"unknown escape drops both characters", R"("a\qb")", JsonValue("ab")},
        {"code unit", R"("\u00e9\u00E9")", JsonValue("\xC3\xA9\xC3\xA9")},
        {"surrogate pair is one code point", R"("\ud83d\ude00")", JsonValue("\xF0\x9F\x98\x80")},
        {"lone high surrogate", R"("\ud83dx")", JsonValue("\xEF\xBF\xBDx")},
        {"lone low surrogate", R"("\ude00")", JsonValue("\xEF\xBF\xBD")},
        {"raw UTF-8 passes through", "\"\xC3\xA9\"", JsonValue("\xC3\xA9")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonCodec::Deserialize(c.text), c.expected);
    }
}

TEST(JsonCodecTest, RaisesTheDefinedErrorsAndNeverReadsPastTheEnd) {
    const char* cases[] = {"[1", "{", R"({"a")", R"({"a":1)", "[true", R"("\u00")", R"("\u00zz")", R"(["\u12)"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonCodec::Deserialize(text), JsonCodecError);
    }
    try {
        JsonCodec::Deserialize("[1,2");
        FAIL();
    } catch (const JsonCodecError& error) {
        // The text has four characters, so offset 4 is the position just past the last one, where
        // the closing bracket is missing.
        EXPECT_EQ(error.offset(), 4u);
    }
}

TEST(JsonCodecTest, RefusesDeepNestingWithoutExhaustingTheStack) {
    for (const char* open : {"[", "{\"k\":"}) {
        SCOPED_TRACE(open);
        std::string deep;
        // 100000 open containers, for lists and for dictionaries, must end in none instead of
        // recursing until the stack runs out.
        for (int i = 0; i < 100000; ++i) deep += open;
        EXPECT_TRUE(JsonCodec::Deserialize(deep + " ").IsNone());
    }
    // Exactly maxDepth lists still read and write unchanged. One more pair of brackets makes the
    // reader return none.
    std::string atLimit(JsonCodec::maxDepth, '[');
    atLimit += std::string(JsonCodec::maxDepth, ']');
    JsonValue value = JsonCodec::Deserialize(atLimit);
    ASSERT_TRUE(value.Is<JsonList>());
    EXPECT_EQ(JsonCodec::Serialize(value), atLimit);
    EXPECT_TRUE(JsonCodec::Deserialize("[" + atLimit + "]").IsNone());

    JsonValue tooDeep = value;
    // Wraps the deepest allowed value once more. The writer refuses it with an exception, whereas
    // the reader answers the same depth with none.
    tooDeep = JsonValue(JsonList{tooDeep});
    EXPECT_THROW(JsonCodec::Serialize(tooDeep), std::invalid_argument);
}

// The mirror of ReadCase: a value and the exact text the writer must produce for it.
struct WriteCase {
    const char* name;
    JsonValue value;
    const char* expected;
};

TEST(JsonCodecTest, WritesEachValueKind) {
    const WriteCase cases[] = {
        {"none", JsonValue(), "null"},
        {"bools", JsonValue(JsonList{true, false}), "[true,false]"},
        {"integers", JsonValue(JsonList{int64_t{-12}, uint64_t{18446744073709551615u}}), "[-12,18446744073709551615]"},
        {"whole double", JsonValue(1.0), "1"},
        {"shortest double", JsonValue(0.1), "0.1"},
        {"large double", JsonValue(1e20), "1e+20"},
        {"shortest float", JsonValue(0.1f), "0.1"},
        {"NaN", JsonValue(std::nan("")), "null"},
        {"infinities", JsonValue(JsonList{std::numeric_limits<double>::infinity(), -HUGE_VALF}), "[null,null]"},
        {"escapes", JsonValue("q\"b\\s/\b\f\n\r\t"), R"("q\"b\\s/\b\f\n\r\t")"},
        {"line feed and e acute", JsonValue("a\n\xC3\xA9"), R"("a\n\u00e9")"},
        {"control character", JsonValue(std::string("\x01\x7F", 2)), R"("\u0001\u007f")"},
        {"above U+FFFF as a pair", JsonValue("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
        {"broken UTF-8", JsonValue("\xC3"), R"("\ufffd")"},
        {"nested", JsonValue(JsonDictionary{{"k", JsonList{JsonDictionary{}}}}), R"({"k":[{}]})"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonCodec::Serialize(c.value), c.expected);
    }
}

TEST(JsonCodecTest, RoundTripsNumbersAndText) {
    // No whole double small enough to be written in plain digits is listed, since it would come
    // back as an integer; 1e300 is beyond int64_t and comes back as a double.
    const JsonValue values[] = {
        JsonValue(2.5),
        JsonValue(-0.000123456789),
        JsonValue(1e300),
        JsonValue(std::numeric_limits<double>::denorm_min()),
        JsonValue(std::numeric_limits<int64_t>::min()),
        JsonValue("tab\there \xE2\x82\xAC \xF0\x9F\x98\x80 \"q\""),
        JsonValue(JsonDictionary{{"\xC3\xA9", JsonList{int64_t{3}, 0.5, JsonValue(), "s"}}}),
    };
    for (const JsonValue& value : values) {
        std::string text = JsonCodec::Serialize(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonCodec::Deserialize(text), value);
        // With control characters and non-ASCII text escaped, in keys too, the output stays within
        // printable ASCII.
        for (char c : text) EXPECT_TRUE(c >= 32 && c <= 126);
    }
    // A whole double reads back as an integer of the same value.
    EXPECT_EQ(JsonCodec::Deserialize(JsonCodec::Serialize(JsonValue(12.0))), JsonValue(int64_t{12}));
}

// Makes a locale that writes 2.5 as "2,5", which would break JSON if the codec followed it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(JsonCodecTest, IgnoresTheProcessLocale) {
    // The locale takes ownership of the facet, so the new needs no delete. The global locale
    // changes for the whole process, so it is put back before the results are compared and later
    // tests run under the previous one.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string written = JsonCodec::Serialize(JsonValue(2.5));
    JsonValue read = JsonCodec::Deserialize("[2.5]");
    std::locale::global(previous);
    EXPECT_EQ(written, "2.5");
    EXPECT_EQ(read, JsonValue(JsonList{2.5}));
}

}  // namespace
