// A scene played through the real player, headless and without drawing, with
// an input script for a time, and the scene as the player dumped it at exit:
// what the end-to-end tests of the sample scenes read their outcome from.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/math/Vector3.h"
#include "engine/player/Player.h"
#include "engine/player/PlayerOptions.h"
#include "engine/scene/Json.h"
#include "support/TempDataFolder.h"

namespace testing_support {

// None, with a test failure, when the run or its dump fails.
inline std::optional<engine::Value> PlayAndDump(const std::string& scene, const std::string& input,
                                                const std::string& seconds, const TempDataFolder& data) {
    const std::string dumpFile = data.Path("dump.json").string();
    engine::PlayerOptions options;
    const auto error =
        engine::PlayerOptions::Parse({"--headless", "--no-render", "--scene", scene, "--input", input, "--seconds",
                                      seconds, "--data-dir", data.Path("").string(), "--dump-scene", dumpFile},
                                     options);
    EXPECT_FALSE(error) << *error;
    if (error) return std::nullopt;
    const int status = engine::Player(options).Run();
    EXPECT_EQ(status, 0);
    auto text = engine::ReadTextFile(dumpFile);
    EXPECT_TRUE(text) << dumpFile;
    if (!text) return std::nullopt;
    auto dump = engine::ParseJson(*text);
    EXPECT_TRUE(dump) << dumpFile;
    return dump;
}

// The first object of the dump, at any depth, whose member `key` is `value`;
// null when there is none.
inline const engine::Value* FindDumped(const engine::Value::Array& objects, const std::string& value,
                                       const std::string& key = "name") {
    for (const engine::Value& o : objects) {
        if (const engine::Value* v = o.Find(key); v && v->asString() == value) return &o;
        if (const engine::Value* children = o.Find("children"))
            if (const engine::Value* found = FindDumped(children->asArray(), value, key)) return found;
    }
    return nullptr;
}

// The fields of the object's first component of that type; null when it has
// none or the component sets no fields.
inline const engine::Value* DumpedFields(const engine::Value& object, const std::string& type) {
    for (const engine::Value& c : object.Find("components")->asArray())
        if (c.Find("type")->asString() == type) return c.Find("fields");
    return nullptr;
}

// The named object's world position in the dump; a test failure without it.
inline engine::Vector3 DumpedPosition(const engine::Value& dump, const std::string& name) {
    const engine::Value* o = FindDumped(dump.Find("objects")->asArray(), name);
    if (!o) {
        ADD_FAILURE() << "no " << name << " in the dump";
        return {};
    }
    const auto& p = o->Find("worldPosition")->asArray();
    return {p.at(0).asFloat(), p.at(1).asFloat(), p.at(2).asFloat()};
}

}  // namespace testing_support
