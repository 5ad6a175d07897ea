/*
 * Turns a failed argument test into an exception that names the parameter, with a default text
 * when the caller gives no message.
 */
#include "game/framework/ArgumentCheck.h"

#include <stdexcept>

#include "engine/core/TypeMarks.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {
std::string Missing(const std::string& parameterName) { return "argument '" + parameterName + "' is missing"; }
}  // namespace

// The predicate is called exactly once, and an empty std::function would throw
// std::bad_function_call here.
void ArgumentCheck::Require(const std::function<bool()>& predicate, const std::string& message) {
    if (!predicate()) throw std::invalid_argument(message);
}

// Takes the finished comparison, not the pointer. An empty message counts as none, so the default
// text is used.
void ArgumentCheck::RequireNotNull(bool condition, const std::string& parameterName,
                                   const std::optional<std::string>& message) {
    if (condition) return;
    throw ArgumentNullError(parameterName, message && !message->empty() ? *message : Missing(parameterName));
}

// Unlike in RequireNotNull, an empty message is kept. Without one, the parameter "id" gives
// "argument 'id' is missing (parameter id)".
void ArgumentCheck::RequireNotEmpty(std::string_view text, const std::string& parameterName,
                                    const std::optional<std::string>& message) {
    if (!text.empty()) return;
    throw std::invalid_argument((message ? *message : Missing(parameterName)) + " (parameter " + parameterName + ")");
}

// Zero passes; -1 is the first value refused.
void ArgumentCheck::RequireNonNegative(int value, const std::string& parameterName) {
    if (value < 0) throw ArgumentOutOfRangeError(parameterName, parameterName + " must not be negative");
}

// The checks cost nothing outside debug configurations: their calls are
// made through GAME_IF_BUILD(kDebug, ...).
ENGINE_TYPE_MARKS(ArgumentCheck) {
    marks.Member("Require").buildSymbols = {"DEBUG"};
    marks.Member("RequireNotNull").buildSymbols = {"DEBUG"};
}

}  // namespace game
