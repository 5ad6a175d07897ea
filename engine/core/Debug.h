// Engine logging: to stderr (filtered by the log level) and to a ring buffer
// that tests read. A context object adds its hierarchy path and type.
//
// The log is the process's, not a world's: it is where messages go, like
// stderr, written to before any world exists (the command line, devices
// starting) and read back by no world, so one world's messages cannot change
// what another does.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct Color;
struct Vector3;

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType type;
    std::string message;  // with the context appended
};

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::exception_ptr e, const Object* context = nullptr);
    // As above, naming where it was caught ("Update", "coroutine", "listener").
    static void LogException(std::exception_ptr e, const Object* context, std::string_view where);
    // Logs an assertion failure when `condition` is false; never aborts.
    static void Assert(bool condition, std::string_view message = "Assertion failed", const Object* context = nullptr);

    // Stderr shows: 0 nothing, 1 errors, assertions and exceptions, 2 also
    // warnings, 3 everything (the default). The ring buffer keeps all.
    static int logLevel();
    static void set_logLevel(int level);

    // True in development builds (compiled with DEVELOPMENT_BUILD), false in
    // a release build of the player.
    static bool isDebugBuild();

    // A line in world space drawn with the gizmos (development builds, while
    // gizmos are enabled) for `duration` seconds of game time, or one frame.
    static void DrawLine(const Vector3& start, const Vector3& end);
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration = 0.0f,
                         bool depthTest = true);
    static void DrawRay(const Vector3& start, const Vector3& direction);
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration = 0.0f,
                        bool depthTest = true);
    // The renderer draws the lines; until it registers, they go nowhere.
    using LineSink = void (*)(const Vector3& start, const Vector3& end, const Color& color, float duration,
                              bool depthTest);
    static void SetLineSink(LineSink sink);

    static std::vector<LogEntry> RecentLogs();
    static void ClearLogs();
    static size_t ringCapacity();

    // How the context of a message is written: "path/to/object [Type]".
    static std::string DescribeContext(const Object* context);

private:
    static void Write(LogType type, std::string_view message, const Object* context);
};

}  // namespace engine
