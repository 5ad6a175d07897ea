/*
 * Strips one sign form from the trimmed text, then copies digits, point and exponent into a plain
 * string without the group separators and lets the standard parser turn that into a float. The
 * scan must use up the whole text, so trailing letters give none.
 */
#include "game/app/analytics/InvariantFloat.h"

#include <charconv>
#include <string>
#include <system_error>

namespace game {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<float> ParseInvariantFloat(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    // At most one sign form is taken: "(5)" reads as -5, but "(-5)" gives none because the minus
    // left inside is not a digit.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = Trim(s.substr(1, s.size() - 2));
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s = Trim(s.substr(1));
    } else if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
        negative = s.back() == '-';
        s = Trim(s.substr(0, s.size() - 1));
    }
    // The cleaned number: digits, at most one point, an exponent.
    std::string number;
    size_t i = 0;
    int digits = 0;
    for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
        // Group sizes are not checked: "1,234" and "12,34" both read as 1234.
        if (s[i] == ',') {
            // A group separator needs a digit before it.
            if (digits == 0) return std::nullopt;
            continue;
        }
        number += s[i];
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) number += s[i];
    }
    // Digits on either side of the point will do, so ".5" and "5." pass and "." alone does not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
        int exponentDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++exponentDigits) number += s[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    float value = 0;
    // from_chars ignores the locale and reports a value outside a float's range as an error.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace game
