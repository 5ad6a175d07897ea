// JSON text to and from Values. Parse errors name the line and column.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

struct JsonError {
    std::string message;  // "line 3, column 7: ..."
};

// Returns the value, or fills `error`.
std::optional<Value> ParseJson(std::string_view text, JsonError* error = nullptr);
std::string WriteJson(const Value& value, bool pretty);

// Reads a file that must hold one JSON object; nullopt (with `error` saying
// why: unreadable, malformed at a line and column, or not an object) when not.
std::optional<Value> ReadJsonObjectFile(const std::string& path, std::string& error);

// Reads a whole file; returns nullopt (and fills error) when it cannot.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine
