/*
 * Checks that a registered record turns into JSON text and back. The registration ties each member
 * of Settings to a name, and the tests go through ToJson, FromJson and FromJsonOverwrite,
 * comparing exact text, member values or error messages.
 */
#include <gtest/gtest.h>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/JsonUtility.h"

namespace jsontest {

struct Settings {
    int highestLevel = 2;
    int currentLevel = 2;
    bool music = true;
    std::string name = "player";
    std::vector<float> marks;
};

}  // namespace jsontest

ENGINE_DECLARE_RECORD(jsontest::Settings)
ENGINE_REGISTER_RECORD(jsontest::Settings, JsonTestSettings) {
    type.Field("highestLevel", &jsontest::Settings::highestLevel)
        .Field("currentLevel", &jsontest::Settings::currentLevel)
        .Field("music", &jsontest::Settings::music)
        .Field("name", &jsontest::Settings::name)
        .Field("marks", &jsontest::Settings::marks);
}

namespace jsontest {
namespace {

using engine::JsonUtility;

TEST(JsonUtility, WritesFieldsInDeclarationOrder) {
    Settings s;
    s.marks = {0.5f, 0.1f};
    EXPECT_EQ(JsonUtility::ToJson(s),
              R"({"highestLevel":2,"currentLevel":2,"music":true,"name":"player","marks":[0.5,0.1]})");
    // Only the start of the indented form is compared: find must return 0, so the text opens with
    // a brace, a line break and two spaces.
    EXPECT_EQ(JsonUtility::ToJson(s, true).find("{\n  \"highestLevel\": 2,"), 0u);
}

TEST(JsonUtility, OverwriteReplacesPresentMembersKeepsMissingIgnoresUnknown) {
    Settings s;
    s.name = "kept";
    JsonUtility::FromJsonOverwrite(R"({"highestLevel": 9, "unknown": [1, 2], "music": false})", s);
    EXPECT_EQ(s.highestLevel, 9);
    EXPECT_FALSE(s.music);
    // Neither name nor currentLevel is in the text, so both keep what s held before the call.
    EXPECT_EQ(s.name, "kept");
    EXPECT_EQ(s.currentLevel, 2);
}

TEST(JsonUtility, FromJsonStartsFromDefaults) {
    Settings s = JsonUtility::FromJson<Settings>(R"({"currentLevel": 5})");
    EXPECT_EQ(s.currentLevel, 5);
    EXPECT_EQ(s.highestLevel, 2);
}

TEST(JsonUtility, RoundTripsFloatsExactly) {
    Settings s;
    // The text must carry enough digits for each value to parse back to the same float, since the
    // vectors are compared without a tolerance.
    s.marks = {0.1f, 1.0f / 3.0f, 1e-30f, 123456.789f};
    Settings back = JsonUtility::FromJson<Settings>(JsonUtility::ToJson(s));
    EXPECT_EQ(back.marks, s.marks);
}

TEST(JsonUtility, BadTextThrows) {
    struct Case {
        const char* name;
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"malformed", R"({"highestLevel": )", "line 1"},
        {"not an object", "[]", "must hold an object"},
        {"wrong member type", R"({"music": "yes"})", "music: expected a bool"},
    };
    for (const Case& c : cases) {
        Settings s;
        try {
            JsonUtility::FromJsonOverwrite(c.json, s);
            // Reached only if nothing was thrown. An exception not derived from invalid_argument
            // passes the handler and fails the test as well.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace jsontest
