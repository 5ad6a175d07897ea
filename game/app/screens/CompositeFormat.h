// Fills an authored display text that holds one placeholder, as the
// platform's composite formatting does: "{0}" takes the argument's text,
// "{{" and "}}" stand for single braces. The argument is text already, so a
// format item's own format ("{0:F1}") is ignored, as it is for text there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Null when the format is malformed: an unclosed or stray brace, an index
// other than 0, or an alignment.
std::optional<std::string> FormatWithOneArgument(std::string_view format, std::string_view argument);

// A number with `decimals` digits after the point (the platform's "F" format).
std::string FixedPoint(double value, int decimals);

}  // namespace game
