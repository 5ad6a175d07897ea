/*
 * Formats log messages, prints them and keeps the latest ones. The logging calls all end in Write,
 * which adds the context, prints to stderr if the level allows and stores the entry whatever the
 * level. The state is shared by the whole process, with a mutex around the ring. Debug lines are
 * not kept here: they go straight to the registered sink.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace engine {

namespace {

constexpr size_t kRingCapacity = 1024;

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> ring;
    int level = 3;
};

// A function-local static is built on first use, and thread-safely, so logging also works during
// static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

// Lower numbers are more severe, and Write prints what is at or below the level. At level 2,
// errors (1) and warnings (2) are printed and plain logs (3) are not; at level 0 nothing is.
int Severity(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return 1;
        case LogType::Warning:
            return 2;
        case LogType::Log:
            return 3;
    }
    return 3;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error: ";
        case LogType::Assert:
            return "assertion: ";
        case LogType::Exception:
            return "exception: ";
        case LogType::Warning:
            return "warning: ";
        case LogType::Log:
            return "";
    }
    return "";
}

}  // namespace

// Components are described by their game object's path and their own type; one without a game
// object falls through to its plain name. A context that is not alive gives an empty string, and
// Write then leaves out the "(at ...)" part.
std::string Debug::DescribeContext(const Object* context) {
    if (!IsAlive(context)) return {};
    if (auto* c = dynamic_cast<const Component*>(context)) {
        if (c->gameObject()) return c->gameObject()->HierarchyPath() + " [" + context->GetType().name() + "]";
    }
    if (auto* g = dynamic_cast<const GameObject*>(context)) return g->HierarchyPath() + " [GameObject]";
    return context->name() + " [" + context->GetType().name() + "]";
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    std::string text(message);
    std::string where = DescribeContext(context);
    if (!where.empty()) text += " (at " + where + ")";
    auto& s = State();
    // Taken only after the text is built, so no context object is called under the lock. It covers
    // both printing and storing, which keeps the two in the same order when several threads log.
    std::lock_guard lock(s.mutex);
    if (Severity(type) <= s.level) std::fprintf(stderr, "%s%s\n", Prefix(type), text.c_str());
    // The text is moved away here, so it must be printed first. The prefix goes to stderr only;
    // the entry carries the type instead.
    s.ring.push_back({type, std::move(text)});
    // Trimming after each push keeps the size bounded: the 1025th entry pushes out the oldest.
    if (s.ring.size() > kRingCapacity) s.ring.pop_front();
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::LogException(const std::exception& e, const Object* context) {
    Write(LogType::Exception, e.what(), context);
}

// Rethrowing is how the exception behind the pointer is reached, so `e` must not be null. Anything
// not derived from std::exception has no message to read and is logged as unknown.
void Debug::LogException(std::exception_ptr e, const Object* context) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", context);
    }
}

void Debug::LogException(std::exception_ptr e, const Object* context, std::string_view where) {
    std::string what;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
        what = "unknown exception";
    }
    // The place comes before the context, as in "boom (in Update) (at path [Type])".
    Write(LogType::Exception, what + " (in " + std::string(where) + ")", context);
}

void Debug::Assert(bool condition, std::string_view message, const Object* context) {
    if (!condition) Write(LogType::Assert, message, context);
}

bool Debug::isDebugBuild() {
#ifdef DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

namespace {
// Null until SetLineSink is called, and DrawLine drops its lines while it is.
Debug::LineSink lineSink = nullptr;
}

void Debug::SetLineSink(LineSink sink) { lineSink = sink; }

void Debug::DrawLine(const Vector3& start, const Vector3& end) { DrawLine(start, end, Color::white()); }

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest) {
    if (lineSink) lineSink(start, end, color, duration, depthTest);
}

void Debug::DrawRay(const Vector3& start, const Vector3& direction) { DrawRay(start, direction, Color::white()); }

// The direction's length counts: from (1, 0, 0) along (0, 2, 0) the line ends at (1, 2, 0).
void Debug::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration,
                    bool depthTest) {
    DrawLine(start, start + direction, color, duration, depthTest);
}

int Debug::logLevel() { return State().level; }
void Debug::set_logLevel(int level) { State().level = level; }

// Returns a copy made under the lock, oldest entry first, so the caller can walk it while other
// threads log.
std::vector<LogEntry> Debug::RecentLogs() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

void Debug::ClearLogs() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.ring.clear();
}

size_t Debug::ringCapacity() { return kRingCapacity; }

}  // namespace engine
