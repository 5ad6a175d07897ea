// The game's levelled logging and assertions. One switch (on in development
// builds) and one level, both the current world's, decide what reaches the
// engine's log; every message goes there with the object the caller names as
// its context.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

class DebugAssertException : public std::runtime_error {
public:
    explicit DebugAssertException(const std::string& message) : std::runtime_error(message) {}
};

class DebugLogger {
public:
    static constexpr int kMessageLevel = 4;
    static constexpr int kWarningLevel = 3;
    static constexpr int kErrorLevel = 2;

    // Follows the engine's development-build flag until set. The setters need a world.
    static bool Enabled();
    static void set_Enabled(bool value);
    // Highest level written: 4 messages, 3 warnings, 2 errors. 4 at first.
    static int Level();
    static void set_Level(int value);

    static bool IsLevelEnabled(int level);

    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);

    // Throws DebugAssertException when enabled and the condition is false.
    static void Assert(bool condition, std::string_view message);

    // When enabled and the value is null or a destroyed object, writes an
    // engine error naming the context object; nothing is thrown. The context
    // is required (std::invalid_argument otherwise).
    static void AssertNotNull(const engine::Object* value, std::string_view message, const engine::Object* context);
    // Any other pointer: only null fails.
    static void AssertNotNull(const void* value, std::string_view message, const engine::Object* context);
    template <class T>
    static void AssertNotNull(const engine::Ref<T>& value, std::string_view message, const engine::Object* context) {
        AssertNotNull(static_cast<const engine::Object*>(value.get()), message, context);
    }
};

// A behaviour that scene authors can call to print a value to the log.
class DebugLogPrinter : public engine::MonoBehaviour {
    ENGINE_OBJECT(DebugLogPrinter, engine::MonoBehaviour)
public:
    static void Print(std::string_view value);
};

}  // namespace game
