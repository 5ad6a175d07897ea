// Reads a number the way the analytics kit's callers expect any text to be
// read as a float, independent of the machine's locale: white space around
// it, a sign before or after it or parentheses for a negative number,
// thousands separators (",") in the whole part, a decimal point (".") and an
// exponent.
#pragma once

#include <optional>
#include <string_view>

namespace game {

// None when the text is not such a number or is out of a float's range.
std::optional<float> ParseInvariantFloat(std::string_view text);

}  // namespace game
