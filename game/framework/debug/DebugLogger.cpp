/*
 * Filters log calls by a switch and a level, and runs assertions under the same switch but without
 * regard to the level. Reads go through State, which falls back to fixed defaults when there is no
 * world, while the setters go straight to the world's module. A failed Assert throws; a failed
 * AssertNotNull writes an error through ReportMissing.
 */
#include "game/framework/debug/DebugLogger.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace game {

namespace {

// One world's switch and level: a test that silences the log silences only
// its own world.
struct LoggerState {
    bool enabled = engine::Debug::isDebugBuild();
    int level = DebugLogger::kMessageLevel;
};

LoggerState& WorldState() { return engine::World::current().Module<LoggerState>(); }

// Code that runs outside any world (file parsing, tools) logs by the first
// state's switch and level.
const LoggerState& State() {
    if (engine::World::exists()) return WorldState();
    // Built once, on the first call without a world, and const: nothing can switch logging for
    // code outside a world.
    static const LoggerState outsideAnyWorld;
    return outsideAnyWorld;
}

void ReportMissing(std::string_view message, const engine::Object* context) {
    // The message below dereferences the context, so null must stop here.
    if (!context) throw std::invalid_argument("AssertNotNull needs a context object");
    engine::Debug::LogError(
        std::string(message) + " is missing on '" + context->name() + "' (" + context->GetType().name() + ")", context);
}

}  // namespace

bool DebugLogger::Enabled() { return State().enabled; }
void DebugLogger::set_Enabled(bool value) { WorldState().enabled = value; }
int DebugLogger::Level() { return State().level; }
void DebugLogger::set_Level(int value) { WorldState().level = value; }

// A lower number is more severe. At level 3, warnings (3) and errors (2) pass, and messages (4)
// are dropped.
bool DebugLogger::IsLevelEnabled(int level) { return State().enabled && State().level >= level; }

void DebugLogger::Log(std::string_view message, const engine::Object* context) {
    if (IsLevelEnabled(kMessageLevel)) engine::Debug::Log(message, context);
}

void DebugLogger::LogWarning(std::string_view message, const engine::Object* context) {
    if (IsLevelEnabled(kWarningLevel)) engine::Debug::LogWarning(message, context);
}

void DebugLogger::LogError(std::string_view message, const engine::Object* context) {
    if (IsLevelEnabled(kErrorLevel)) engine::Debug::LogError(message, context);
}

void DebugLogger::Assert(bool condition, std::string_view message) {
    if (State().enabled && !condition) throw DebugAssertException(std::string(message));
}

void DebugLogger::AssertNotNull(const engine::Object* value, std::string_view message, const engine::Object* context) {
    // IsAlive also catches a destroyed object whose pointer is not null, which the void overload
    // cannot detect.
    if (State().enabled && !engine::IsAlive(value)) ReportMissing(message, context);
}

void DebugLogger::AssertNotNull(const void* value, std::string_view message, const engine::Object* context) {
    if (State().enabled && !value) ReportMissing(message, context);
}

void DebugLogPrinter::Print(std::string_view value) { DebugLogger::Log("Value: " + std::string(value)); }

ENGINE_REGISTER(DebugLogPrinter) {}

}  // namespace game
