/*
 * Checks the JSON reader, the writer and the text file reader, mostly at their limits. ParseJson
 * is given bad or very deep text and must fail with a message that says where. WriteJson is
 * compared character by character, often on a value just parsed, so that a test covers both
 * directions. ReadTextFile is tried on paths it must refuse, each with its own reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Json.h"
#include "support/TempContent.h"

namespace jsontest {
namespace {

using engine::JsonError;
using engine::kMaxJsonDepth;
using engine::ParseJson;
using engine::Value;
using engine::WriteJson;

// Writes all the openings and then all the closings, so a depth of 3 with brackets gives [[[]]].
std::string Nested(size_t depth, const char* open, const char* close) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Builds from the inside out, moving the value at each step so that nothing built so far is
// copied. The result has one array more than depth: a depth of 1 gives [[]].
Value DeepArray(size_t depth) {
    Value v = Value::Array{};
    for (size_t i = 0; i < depth; ++i) v = Value(Value::Array{std::move(v)});
    return v;
}

TEST(Json, BadTextIsAnErrorAtItsPlace) {
    // Built by hand because the innermost object needs a value. Each opening is 5 characters, so
    // the 257th brace is at column 256 * 5 + 1 = 1281, where the error is expected.
    const std::string deepObject = [] {
        std::string t;
        for (int i = 0; i < 100000; ++i) t += "{\"a\":";
        return t + "1" + std::string(100000, '}');
    }();
    // Columns count from 1 and point at the offending character: the 257th bracket is at column
    // 257. For text cut short, the place is one past the end, column 12 after 11 characters.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"number beyond a double", "{\"x\": 1e400}", "line 1, column 7: number overflow parsing '1e400'"},
        {"negative number beyond a double", "[1,\n -1e999]", "line 2, column 2: number overflow parsing '-1e999'"},
        {"arrays nested 100,000 deep", Nested(100000, "[", "]"), "line 1, column 257: nested more than 256 levels"},
        {"objects nested 100,000 deep", deepObject, "line 1, column 1281: nested more than 256 levels"},
        {"one level too deep", Nested(kMaxJsonDepth + 1, "[", "]"), "nested more than 256 levels deep"},
        {"a bracket in a string does not count", "[\"[\", 1, }", "line 1, column 10: syntax error"},
        {"cut short", "{\"a\": [1, 2", "line 1, column 12: syntax error"},
    };
    for (const Case& c : cases) {
        JsonError error;
        EXPECT_FALSE(ParseJson(c.text, &error)) << c.name;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
    }
}

// Together with the case one level deeper above, this fixes the boundary: the limit itself is
// still accepted.
TEST(Json, NestingUpToTheLimitIsRead) {
    auto v = ParseJson(Nested(kMaxJsonDepth, "[", "]"));
    ASSERT_TRUE(v);
    EXPECT_EQ(WriteJson(*v, false), Nested(kMaxJsonDepth, "[", "]"));
}

TEST(Json, DuplicateKeysKeepTheirFirstPlaceAndTheLastValue) {
    auto v = ParseJson(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(v);
    EXPECT_EQ(WriteJson(*v, false), R"({"a":3,"b":2})");
}

TEST(Json, WritesCompactAndIndentedText) {
    auto v = ParseJson(R"({"a": [1, 2.5, "x\n"], "b": {}, "c": [], "d": {"e": null, "f": true}, "g": 1e300})");
    ASSERT_TRUE(v);
    EXPECT_EQ(WriteJson(*v, false), R"({"a":[1,2.5,"x\n"],"b":{},"c":[],"d":{"e":null,"f":true},"g":1e+300})");
    // Empty objects and arrays stay on one line even when indenting, and only the indented form
    // ends with a newline.
    EXPECT_EQ(WriteJson(*v, true),
              "{\n  \"a\": [\n    1,\n    2.5,\n    \"x\\n\"\n  ],\n  \"b\": {},\n  \"c\": [],\n"
              "  \"d\": {\n    \"e\": null,\n    \"f\": true\n  },\n  \"g\": 1e+300\n}\n");
    // The byte 0xff is not valid UTF-8 and is written as the replacement character U+FFFD, three
    // bytes long.
    EXPECT_EQ(WriteJson(Value(std::string("bad \xff byte")), false), "\"bad \xef\xbf\xbd byte\"");
    // JSON has no way to write infinity, so it becomes null.
    EXPECT_EQ(WriteJson(Value(1.0 / 0.0), false), "null");
}

TEST(Json, AValueNestedFarDeeperThanTheLimitIsWrittenAndFreed) {
    {
        Value deep = DeepArray(1000000);
        const std::string text = WriteJson(deep, false);
        // A depth of 1,000,000 makes 1,000,001 arrays, each written as two brackets.
        EXPECT_EQ(text.size(), 2000002u);
        Value shared = deep;
        // Drops one of two holders. The arrays must live on through shared until the block ends,
        // and are then freed at full depth.
        deep = Value();
        EXPECT_EQ(shared.asArray().size(), 1u) << "a copy keeps what it shares";
    }
    // The same for objects, freed at the end of the test. Freeing by one nested call per level
    // could exhaust the stack at this depth.
    Value members = Value::Members{};
    for (int i = 0; i < 1000000; ++i) members = Value(Value::Members{{"a", std::move(members)}});
}

TEST(Json, OnlyRegularFilesUpToTheLimitAreRead) {
    testing_support::TempContent content;
    const auto big = content.root() / "big.json";
    std::ofstream(big).put(' ');
    // Sets the size to one byte over the limit without writing that much data.
    std::filesystem::resize_file(big, engine::kMaxTextFileBytes + 1);
    const auto fifo = content.root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never ends, so the kind of file has to be checked and not just how much has been
    // read.
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {{"/dev/zero", "not a regular file"},
                 {content.root().string(), "not a regular file"},
                 {big.string(), "larger than 64 MiB"},
                 {(content.root() / "missing.json").string(), "cannot open file"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ReadTextFile(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.message) << c.path;
    }
    content.Write("fine.json", "{}");
    // An ordinary small file still reads, so the refusals above are not simply a reader that
    // refuses everything.
    EXPECT_EQ(engine::ReadTextFile((content.root() / "fine.json").string()), "{}");
}

}  // namespace
}  // namespace jsontest
