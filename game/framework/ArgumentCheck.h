// Argument guards that raise the argument, null-argument and out-of-range
// failures with a message naming the parameter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ArgumentCheck {
public:
    ArgumentCheck() = delete;

    // std::invalid_argument with the message when the predicate answers false.
    static void Require(const std::function<bool()>& predicate, const std::string& message);
    // ArgumentNullError when the condition is false; an absent or empty
    // message names the parameter.
    static void RequireNotNull(bool condition, const std::string& parameterName,
                               const std::optional<std::string>& message = std::nullopt);
    // std::invalid_argument for an empty text; an absent message names the parameter.
    static void RequireNotEmpty(std::string_view text, const std::string& parameterName,
                                const std::optional<std::string>& message = std::nullopt);
    // ArgumentOutOfRangeError for a value below 0.
    static void RequireNonNegative(int value, const std::string& parameterName);
};

}  // namespace game
