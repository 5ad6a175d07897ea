// JSON text to and from Values. Parse errors name the line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

struct JsonError {
    std::string message;  // "line 3, column 7: ..."
};

// Deeper nesting is an error: far above any real file, far below what the
// stack of the code that walks the values can hold.
inline constexpr size_t kMaxJsonDepth = 256;
// Text files larger than this are refused.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t(64) << 20;

// Returns the value, or fills `error`.
std::optional<Value> ParseJson(std::string_view text, JsonError* error = nullptr);
std::string WriteJson(const Value& value, bool pretty);

// Reads a file that must hold one JSON object; nullopt (with `error` saying
// why: unreadable, malformed at a line and column, or not an object) when not.
std::optional<Value> ReadJsonObjectFile(const std::string& path, std::string& error);

// Reads a whole regular file of at most kMaxTextFileBytes; returns nullopt
// (and fills error) when it cannot.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine
