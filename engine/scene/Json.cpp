/*
 * Converts between JSON text and Value, and reads text files within a size limit. Parsing feeds
 * the parser's events to a builder that keeps its open containers on its own stack, and writing
 * walks the Value with a similar stack, so deep nesting doesn't use up the call stack.
 * ReadJsonObjectFile chains the file reader, the parser and a check that the top level is an
 * object. Failures come back as an empty optional, with a message for the caller to show.
 */
#include "engine/scene/Json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// nlohmann reports a byte offset; people want lines and columns.
std::string Position(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte of the bracket that opens one level more than `limit`, skipping
// brackets inside strings.
size_t DeepestOpening(std::string_view text, size_t limit) {
    // The builder gets no position when it refuses a container, so the text is scanned again to
    // find it. With a limit of 2, "[[[" gives byte 2.
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return text.size();
}

// Builds the Value straight from the parser's events on a stack of its own,
// so neither reading nor nesting depth costs the call stack anything.
class ValueBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // An event that returns false stops the parser; only Open, when too deep, and parse_error do
    // so.
    bool null() { return Add(Value()); }
    bool boolean(bool b) { return Add(Value(b)); }
    bool number_integer(number_integer_t i) { return Add(Value(int64_t(i))); }
    bool number_unsigned(number_unsigned_t u) {
        // 9223372036854775807 still fits an int64_t and stays an integer; one more becomes a
        // double, which may lose low digits.
        return Add(u > uint64_t(INT64_MAX) ? Value(double(u)) : Value(int64_t(u)));
    }
    bool number_float(number_float_t d, const string_t&) { return Add(Value(double(d))); }
    bool string(string_t& s) { return Add(Value(std::move(s))); }
    // JSON text has no binary values; the parser's interface requires the handler.
    bool binary(binary_t&) { return Add(Value()); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(string_t& k) {
        // Held until the value is complete, which for a container is when Close calls Add.
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // A number out of range is reported at its end; it is clearer at its start.
        const bool outOfRange = dynamic_cast<const nlohmann::detail::out_of_range*>(&e) != nullptr;
        // In "[1e999]" the number is reported at position 6, and going back its five characters
        // gives byte 1. Other errors are reported one past the offending byte, so they go back
        // one.
        const size_t back = outOfRange ? token.size() : 1;
        errorByte_ = position >= back ? position - back : 0;
        std::string what = e.what();
        // Keep nlohmann's explanation, without its exception name or position.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (what.rfind("parse error", 0) == 0)
            if (auto q = what.find(": "); q != std::string::npos) what = what.substr(q + 2);
        error_ = std::move(what);
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& error() const { return error_; }
    size_t errorByte() const { return errorByte_; }
    // Moves the result out, so it is good for one call after a successful parse.
    Value Take() { return std::move(root_); }

private:
    // A container still being filled. `object` tells whether `members` or `array` is in use; `key`
    // waits for its value.
    struct Open_ {
        bool object;
        Value::Array array;
        Value::Members members;
        std::string key;
        // Duplicate keys keep their first place and take the last value; the
        // index keeps that check linear in large objects.
        std::unordered_map<std::string, size_t> index;
    };

    // Puts a finished value where it belongs: the root when nothing is open, else the innermost
    // open container.
    bool Add(Value v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Open_& top = open_.back();
        if (!top.object) {
            top.array.push_back(std::move(v));
            return true;
        }
        // The index stores its own copy of the key, which leaves the original free to be moved
        // into members. {"a":1,"b":2,"a":3} ends as a: 3, b: 2.
        auto [it, added] = top.index.emplace(top.key, top.members.size());
        if (added)
            top.members.emplace_back(std::move(top.key), std::move(v));
        else
            top.members[it->second].second = std::move(v);
        return true;
    }

    bool Open(bool object) {
        // Exactly kMaxJsonDepth containers may be open at once; the next one stops the parse.
        if (open_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back(Open_{object, {}, {}, {}, {}});
        return true;
    }

    bool Close() {
        // Taken off the stack before Add, so that Add sees the parent on top, or an empty stack
        // for the outermost container.
        Open_ done = std::move(open_.back());
        open_.pop_back();
        return Add(done.object ? Value(std::move(done.members)) : Value(std::move(done.array)));
    }

    std::vector<Open_> open_;
    Value root_;
    bool tooDeep_ = false;
    std::string error_;
    size_t errorByte_ = 0;
};

std::string Scalar(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            return v.asBool() ? "true" : "false";
        case Value::Kind::Int:
            return std::to_string(v.asInt());
        case Value::Kind::Number: {
            // JSON has no infinities or NaN: they are written as null.
            const double d = v.asDouble();
            // A whole double keeps its fraction, 2.0 rather than 2, so it reads back as a number
            // and not an integer.
            return std::isfinite(d) ? Json(d).dump() : "null";
        }
        case Value::Kind::String:
            // Text that is not UTF-8 is written with replacement characters
            // rather than refused.
            return Json(v.asString()).dump(-1, ' ', false, Json::error_handler_t::replace);
        // Reached by null and also by live object references, which have no JSON form. Arrays and
        // members are handled in WriteJson.
        default:
            return "null";
    }
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text, JsonError* error) {
    ValueBuilder builder;
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return builder.Take();
    if (error) {
        // Refusing a container raises no parse_error, so the builder has no message or byte for
        // this case.
        if (builder.tooDeep())
            error->message = Position(text, DeepestOpening(text, kMaxJsonDepth)) + ": nested more than " +
                             std::to_string(kMaxJsonDepth) + " levels deep";
        else
            error->message = Position(text, builder.errorByte()) + ": " + builder.error();
    }
    return std::nullopt;
}

std::string WriteJson(const Value& value, bool pretty) {
    // A container being written and the index of its next child. It points into `value`, which
    // must not change meanwhile.
    struct Frame {
        const Value* container;
        size_t next;
    };
    std::string out;
    std::vector<Frame> open;
    auto newLine = [&](size_t depth) {
        if (!pretty) return;
        out += '\n';
        out.append(depth * 2, ' ');
    };
    // Writes a scalar or an empty container whole. For any other container it writes only the
    // opening bracket and leaves the children to the loop below.
    auto start = [&](const Value& v) {
        const bool members = v.kind() == Value::Kind::Members;
        if (!members && v.kind() != Value::Kind::Array) {
            out += Scalar(v);
            return;
        }
        if (members ? v.asMembers().empty() : v.asArray().empty()) {
            out += members ? "{}" : "[]";
            return;
        }
        out += members ? '{' : '[';
        open.push_back({&v, 0});
    };
    start(value);
    while (!open.empty()) {
        Frame& top = open.back();
        const bool members = top.container->kind() == Value::Kind::Members;
        const size_t size = members ? top.container->asMembers().size() : top.container->asArray().size();
        if (top.next == size) {
            // Popped before the new line, so the closing bracket is indented like the line that
            // opened it: the outermost gets 0 spaces, its children 2.
            open.pop_back();
            newLine(open.size());
            out += members ? '}' : ']';
            continue;
        }
        if (top.next > 0) out += ',';
        newLine(open.size());
        // Advanced before start(), which may push a frame and so leave `top` dangling; `top` is
        // not used after that call.
        const size_t i = top.next++;
        if (members) {
            const auto& [key, child] = top.container->asMembers()[i];
            // Keys go through Scalar for the same quoting and escaping as string values.
            out += Scalar(Value(key));
            out += pretty ? ": " : ":";
            start(child);
        } else {
            start(top.container->asArray()[i]);
        }
    }
    if (pretty) out += '\n';
    return out;
}

// The message doesn't name the file, so a caller that wants the path shown must add it.
std::optional<Value> ReadJsonObjectFile(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path, &error);
    if (!text) return std::nullopt;
    JsonError json;
    auto v = ParseJson(*text, &json);
    if (!v) {
        error = json.message;
        return std::nullopt;
    }
    if (v->kind() != Value::Kind::Members) {
        error = std::string("the file must hold a JSON object, not ") + v->kindName();
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Not blocking, so that opening a pipe with no writer does not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("cannot open file");
    // Closes the descriptor on every return below.
    std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    // Devices and pipes never end, or end when they like: only regular files
    // are read, and only up to the limit.
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB";
    // A file of exactly the limit is accepted. The shift by 20 turns bytes into MiB for the
    // message.
    if (uint64_t(info.st_size) > kMaxTextFileBytes) return fail(tooLarge);
    std::string text;
    text.reserve(size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        // A read may return less than asked for, so only 0 means the end.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before it got data; trying again loses nothing.
            if (errno == EINTR) continue;
            return fail("cannot read file");
        }
        // The file may grow while it is read.
        if (text.size() + size_t(n) > kMaxTextFileBytes) return fail(tooLarge);
        text.append(buffer, size_t(n));
    }
    return text;
}

}  // namespace engine
