/*
 * Scans the format once from left to right, copying plain characters, collapsing doubled braces
 * and replacing each {0} item, and gives up at the first malformed brace. FixedPoint makes number
 * texts that can serve as the argument.
 */
#include "game/app/screens/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

std::optional<std::string> FormatWithOneArgument(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 >= format.size() || format[i + 1] != '}') return std::nullopt;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        // Trailing spaces are allowed, leading ones are not. "{0 :F1}" gives the index "0" and is
        // filled; "{0,5}" gives "0,5" and is refused.
        std::string_view index = item.substr(0, colon);
        while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
        if (index != "0" || (colon != std::string_view::npos && item.substr(colon).find('{') != std::string_view::npos))
            return std::nullopt;
        out += argument;
        i = close;
    }
    return out;
}

std::string FixedPoint(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    // Room for the largest double written out in full.
    char buffer[400];
    // The longest result is a sign, 309 digits, a point and 15 decimals, 326 characters, so
    // to_chars cannot run out of room and result.ptr is the end of the text.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 15));
    return std::string(buffer, result.ptr);
}

}  // namespace game
