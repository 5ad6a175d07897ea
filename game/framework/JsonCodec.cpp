/*
 * Turns JSON text into JsonValue trees and back. Reading is a recursive descent over bytes:
 * NextToken looks at what comes next, ReadValue hands it to the reader for that kind, and
 * containers call both again for their contents. Faults in the text show in two ways, as a null
 * value from the reader that meets them or as a JsonCodecError from NextToken or ReadCodeUnit.
 * Writing visits the tree recursively and gives ASCII only. Both directions allow the same
 * nesting, JsonCodec::maxDepth containers.
 */
#include "game/framework/JsonCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace game {

JsonDictionary::JsonDictionary(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void JsonDictionary::Set(std::string key, JsonValue value) {
    // A repeated key keeps its first place and takes the last value: setting a to 1, b to 2 and a
    // to 3 leaves a: 3, b: 2.
    auto found = index_.find(key);
    if (found != index_.end()) {
        entries_[found->second].second = std::move(value);
        return;
    }
    // The size before the insertion is the new entry's position. The key is copied into the index
    // first, because the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

// The index holds positions, which stay right as entries_ grows; the returned pointer may not, so
// use it before another key is added.
const JsonValue* JsonDictionary::Find(std::string_view key) const {
    auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

JsonValue* JsonDictionary::Find(std::string_view key) {
    auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

JsonCodecError::JsonCodecError(const std::string& message, size_t offset)
    : std::runtime_error("JSON: " + message + " at byte " + std::to_string(offset)), offset_(offset) {}

namespace {

// Expects a code point that is not a surrogate; callers replace those beforehand. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

constexpr uint32_t replacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point starting at `pos` and its length in bytes; a malformed
// sequence is one replacement character per byte.
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t pos) {
    // The bytes are compared as unsigned, since a plain char may be negative from 0x80 on.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || pos + length > text.size()) return {replacementCharacter, 1};
    // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. E2 so contributes 2.
    uint32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        // Only the lead byte is given up, so the byte that broke the sequence is decoded on its
        // own: E2 41 gives a replacement character, then "A".
        if ((byte(pos + i) & 0xC0) != 0x80) return {replacementCharacter, 1};
        codePoint = (codePoint << 6) | (byte(pos + i) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length. E0 80 AF decodes to
    // 0x2F, below the 0x800 for three bytes, and is refused as overlong.
    static constexpr uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < shortest[length] || codePoint > 0x10FFFF || IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
        return {replacementCharacter, 1};
    return {codePoint, length};
}

// White space is the Unicode set (the ASCII controls tab to carriage return,
// U+0085, and the space, line and paragraph separators), as the platform's
// character classes have it. Gives the sequence's length at `pos`, 0 for none.
size_t WhiteSpaceLength(std::string_view text, size_t pos) {
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead == ' ' || (lead >= '\t' && lead <= '\r')) return 1;
    // This also covers continuation bytes, so a caller that steps byte by byte through a longer
    // character finds no white space in its middle.
    if (lead < 0xC2) return 0;
    auto [codePoint, length] = DecodeUtf8(text, pos);
    bool space = codePoint == 0x85 || codePoint == 0xA0 || codePoint == 0x1680 ||
                 (codePoint >= 0x2000 && codePoint <= 0x200A) || codePoint == 0x2028 || codePoint == 0x2029 ||
                 codePoint == 0x202F || codePoint == 0x205F || codePoint == 0x3000;
    return space ? length : 0;
}

// strchr also finds the terminating zero of its string, so a zero byte in the text has to be
// excluded separately.
bool IsStructural(char c) { return std::strchr("{}[],:\"", c) != nullptr && c != '\0'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decimal exponent of a number word's leading digit, to tell an overflow
// from an underflow when the word does not fit a double.
long LeadingExponent(std::string_view word) {
    // The result n places the value between 10^(n-1) and 10^n: "123e5" gives 3 + 5 = 8, and
    // "0.001e-400" gives -400 - 2 = -402. Only its sign matters to the caller.
    size_t mantissaEnd = word.find_first_of("eE");
    long exponent = 0;
    if (mantissaEnd != std::string_view::npos) {
        std::string_view tail = word.substr(mantissaEnd + 1);
        if (!tail.empty() && tail[0] == '+') tail.remove_prefix(1);
        // An exponent that does not even fit a long is replaced by a large one of the same sign.
        if (std::from_chars(tail.data(), tail.data() + tail.size(), exponent).ec != std::errc{})
            exponent = tail.starts_with('-') ? -100000 : 100000;
    }
    std::string_view mantissa = word.substr(0, mantissaEnd);
    size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    // Skips the sign and leading zeros; finding nothing else means that the whole part is zero and
    // the fraction decides.
    size_t firstDigit = whole.find_first_not_of("-0");
    if (firstDigit != std::string_view::npos) return exponent + static_cast<long>(whole.size() - firstDigit);
    if (point == std::string_view::npos) return exponent;
    std::string_view fraction = mantissa.substr(point + 1);
    size_t firstFraction = fraction.find_first_not_of('0');
    return exponent - static_cast<long>(firstFraction == std::string_view::npos ? fraction.size() : firstFraction);
}

// A number word: an integer when it has no '.', 'e' or 'E' and fits int64,
// else a double. A word that is not a number, or too large for a double,
// gives none; one too small for a double gives zero of its sign.
JsonValue ConvertNumber(std::string_view word) {
    // Keeps out words such as "-inf" and "-nan", which from_chars would accept as doubles.
    if (word.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return {};
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (word.find_first_of(".eE") == std::string_view::npos) {
        int64_t integer = 0;
        auto [end, error] = std::from_chars(first, last, integer);
        if (error == std::errc{} && end == last) return integer;
        // Only an integer out of range goes on to be read as a double, such as
        // 9223372036854775808, one above the int64 limit. A word like "1-2" stops short of its end
        // and gives none.
        if (error != std::errc::result_out_of_range) return {};
    }
    double number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    // from_chars reports both extremes with the same error. For "1e-400" the exponent is 1 - 400 =
    // -399, so the result is zero; for "1e400" it is 401, and the word gives none.
    if (error == std::errc::result_out_of_range && end == last && LeadingExponent(word) <= 0)
        return word.starts_with('-') ? -0.0 : 0.0;
    if (error != std::errc{} || end != last) return {};
    return number;
}

enum class Token {
    None,
    ObjectOpen,
    ObjectClose,
    ArrayOpen,
    ArrayClose,
    Colon,
    Comma,
    String,
    Number,
    True,
    False,
    Null
};

bool StartsValue(Token token) {
    switch (token) {
        case Token::String:
        case Token::Number:
        case Token::True:
        case Token::False:
        case Token::Null:
        case Token::ObjectOpen:
        case Token::ArrayOpen:
            return true;
        default:
            return false;
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue Read() {
        // Empty text is answered here because NextToken would throw on it. After the first value
        // nothing more is read, so text behind it has no effect.
        if (text_.empty()) return {};
        JsonValue value = ReadValue(NextToken());
        // Whatever was put together before the depth limit was hit is dropped as a whole.
        return tooDeep_ ? JsonValue{} : value;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Reads past white space; true when there was any.
    bool SkipWhiteSpace() {
        bool skipped = false;
        while (!AtEnd()) {
            size_t length = WhiteSpaceLength(text_, pos_);
            if (length == 0) break;
            pos_ += length;
            skipped = true;
        }
        return skipped;
    }

    // The opening quote and the brackets end a word too, so in "12]" the word is "12" and the
    // bracket is left for NextToken.
    bool AtWordBreak() const { return AtEnd() || IsStructural(text_[pos_]) || WhiteSpaceLength(text_, pos_) != 0; }

    std::string_view ReadWord() {
        size_t start = pos_;
        while (!AtWordBreak()) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    Token NextToken() {
        // The reader looks one character ahead; at the very end of the text
        // that look-ahead has nothing to read, unless white space led to it.
        bool skipped = SkipWhiteSpace();
        if (AtEnd()) {
            // So "[1" throws, while "[1" followed by a space gives null.
            if (!skipped) throw JsonCodecError("the text ends where a further token was expected", pos_);
            return Token::None;
        }
        char c = text_[pos_];
        // Closing brackets, commas and words are consumed here. For an opening bracket, a string,
        // a number or a colon, pos_ stays on the first character and whoever handles the token
        // steps over it. Mixing the two up would skip or repeat a character.
        switch (c) {
            case '{':
                return Token::ObjectOpen;
            case '}':
                ++pos_;
                return Token::ObjectClose;
            case '[':
                return Token::ArrayOpen;
            case ']':
                ++pos_;
                return Token::ArrayClose;
            case ',':
                ++pos_;
                return Token::Comma;
            case '"':
                return Token::String;
            case ':':
                return Token::Colon;
            default:
                break;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Token::Number;
        // The comparison is case-sensitive, so "True" is no token; the word has been passed all
        // the same.
        std::string_view word = ReadWord();
        if (word == "true") return Token::True;
        if (word == "false") return Token::False;
        if (word == "null") return Token::Null;
        return Token::None;
    }

    // The token has to be the one NextToken has just returned, as the readers start from where it
    // left pos_.
    JsonValue ReadValue(Token token) {
        switch (token) {
            case Token::String:
                return ReadString();
            case Token::Number:
                // The first character alone makes a number token, so "1x" comes here and converts
                // to null.
                return ConvertNumber(ReadWord());
            case Token::True:
                return true;
            case Token::False:
                return false;
            case Token::ObjectOpen:
                return ReadObject();
            case Token::ArrayOpen:
                return ReadArray();
            default:
                return {};
        }
    }

    // One container level for as long as it is read. The counter guards every
    // container, so nesting costs at most maxDepth frames.
    struct Level {
        explicit Level(Reader& reader) : depth(reader.depth_) {
            // The flag is never cleared again: each container checks it after reading a child and
            // returns at once, which unwinds the whole recursion. The destructor lowers the
            // counter on every way out, exceptions included.
            if (++depth > JsonCodec::maxDepth) reader.tooDeep_ = true;
        }
        ~Level() { --depth; }
        int& depth;
    };

    JsonValue ReadObject() {
        const Level level(*this);
        if (tooDeep_) return {};
        ++pos_;
        JsonDictionary dictionary;
        for (;;) {
            switch (NextToken()) {
                case Token::Comma:
                    // Commas are skipped wherever a key may start, so repeated or trailing ones
                    // are accepted: {"a":1,,} has one entry.
                    continue;
                case Token::ObjectClose:
                    return dictionary;
                case Token::String:
                    // Leaves the switch only; the key is read below.
                    break;
                default:
                    return {};
            }
            std::string key = ReadString();
            if (NextToken() != Token::Colon) return {};
            // NextToken leaves the colon in place, and without this step it would be returned
            // again as the value's token.
            ++pos_;
            const Token token = NextToken();
            // A key needs a value: an unknown word or a structural character
            // in its place makes the object malformed.
            if (!StartsValue(token)) return {};
            JsonValue value = ReadValue(token);
            // A null value alone cannot tell excess depth from a real null, hence the flag.
            if (tooDeep_) return {};
            dictionary.Set(std::move(key), std::move(value));
        }
    }

    JsonValue ReadArray() {
        const Level level(*this);
        if (tooDeep_) return {};
        ++pos_;
        JsonList list;
        for (;;) {
            Token token = NextToken();
            switch (token) {
                case Token::None:
                    return {};
                case Token::Comma:
                    // As in objects, extra commas add no element: [1,,2] has two.
                    continue;
                case Token::ArrayClose:
                    return list;
                // A colon between elements is malformed, and reading it as a value
                // would never move past it.
                case Token::Colon:
                    return {};
                default:
                    break;
            }
            list.push_back(ReadValue(token));
            if (tooDeep_) return {};
        }
    }

    uint32_t ReadCodeUnit() {
        // pos_ does not exceed the size here, so the unsigned difference cannot wrap. Both errors
        // report where the digits start, not the digit at fault.
        if (text_.size() - pos_ < 4) throw JsonCodecError("a \\u escape needs four hexadecimal digits", pos_);
        uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexDigit(text_[pos_ + i]);
            if (digit < 0) throw JsonCodecError("a \\u escape needs four hexadecimal digits", pos_);
            unit = unit * 16 + static_cast<uint32_t>(digit);
        }
        pos_ += 4;
        return unit;
    }

    // Escapes give UTF-16 code units; a surrogate pair becomes one code
    // point, and a surrogate without its partner the replacement character.
    std::string ReadString() {
        std::string out;
        // A high surrogate waiting for its partner; 0 can stand for none, as it is not a
        // surrogate.
        uint32_t pendingHigh = 0;
        auto flushHigh = [&] {
            if (pendingHigh != 0) AppendUtf8(out, replacementCharacter);
            pendingHigh = 0;
        };
        ++pos_;
        // The end of the text closes a string as well, keeping what was read so far.
        while (!AtEnd()) {
            char c = text_[pos_++];
            if (c == '"') break;
            if (c != '\\') {
                flushHigh();
                // Bytes outside escapes are copied unchanged, without a check of their UTF-8.
                out += c;
                continue;
            }
            if (AtEnd()) break;
            char escape = text_[pos_++];
            if (escape == 'u') {
                uint32_t unit = ReadCodeUnit();
                if (IsLowSurrogate(unit) && pendingHigh != 0) {
                    // Each half carries ten bits. For D83D and DE00 that is 0x10000 + (0x3D << 10)
                    // + 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else if (IsHighSurrogate(unit)) {
                    // Two high halves in a row: the first can no longer be completed, and the
                    // second starts waiting.
                    flushHigh();
                    pendingHigh = unit;
                } else {
                    flushHigh();
                    AppendUtf8(out, IsLowSurrogate(unit) ? replacementCharacter : unit);
                }
                continue;
            }
            // Any other escape also separates a waiting high half from its partner.
            flushHigh();
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                // An unknown escape adds nothing; its backslash and letter are both dropped.
                default:
                    break;
            }
        }
        flushHigh();
        return out;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool tooDeep_ = false;
};

void WriteCodeUnit(std::string& out, uint32_t unit) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
}

const char* ShortEscape(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t pos = 0; pos < text.size();) {
        // Has to come before the printable range below, which contains the quote and the backslash
        // and would write them bare.
        if (const char* escape = ShortEscape(text[pos])) {
            out += escape;
            ++pos;
            continue;
        }
        auto [codePoint, length] = DecodeUtf8(text, pos);
        pos += length;
        if (codePoint >= 32 && codePoint <= 126) {
            out += static_cast<char>(codePoint);
        } else if (codePoint > 0xFFFF) {
            // The reverse of the reader's pairing: 0x1F600 less 0x10000 is 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            WriteCodeUnit(out, 0xD800 + ((codePoint - 0x10000) >> 10));
            WriteCodeUnit(out, 0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            WriteCodeUnit(out, codePoint);
        }
    }
    out += '"';
}

template <class Number>
void WriteNumber(std::string& out, Number number) {
    if constexpr (std::is_floating_point_v<Number>) {
        // JSON has no form for infinities and NaN, so they read back as null.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
    }
    char buffer[64];
    // Gives the shortest text that reads back to the same number, well within the buffer. A double
    // of 1.0 is written as "1" and therefore reads back as an integer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void WriteValue(std::string& out, const JsonValue& value, int depth) {
    // The outermost container has depth 0, so exactly maxDepth levels pass, as many as the reader
    // accepts. Scalars are not counted.
    if ((value.Is<JsonList>() || value.Is<JsonDictionary>()) && depth >= JsonCodec::maxDepth)
        throw std::invalid_argument("JSON: the value is nested deeper than " + std::to_string(JsonCodec::maxDepth) +
                                    " levels");
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += held ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                WriteString(out, held);
            } else if constexpr (std::is_same_v<T, JsonList>) {
                out += '[';
                for (size_t i = 0; i < held.size(); ++i) {
                    if (i > 0) out += ',';
                    WriteValue(out, held[i], depth + 1);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, JsonDictionary>) {
                out += '{';
                bool first = true;
                for (const auto& [key, element] : held) {
                    if (!first) out += ',';
                    first = false;
                    WriteString(out, key);
                    out += ':';
                    WriteValue(out, element, depth + 1);
                }
                out += '}';
            } else {
                // Takes every alternative not named above, so a new non-numeric kind in the
                // storage needs its own branch.
                WriteNumber(out, held);
            }
        },
        value.storage());
}

}  // namespace

// The reader borrows the text only during the call; strings in the result are copies.
JsonValue JsonCodec::Deserialize(std::string_view text) { return Reader(text).Read(); }

std::string JsonCodec::Serialize(const JsonValue& value) {
    // Local until complete, so a value nested too deeply throws without handing out partial text.
    std::string out;
    WriteValue(out, value, 0);
    return out;
}

}  // namespace game
