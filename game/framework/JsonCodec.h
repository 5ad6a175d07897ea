// A small reader and writer of free-form JSON over generic containers, for
// components whose data has no registered type. Numbers are read and written
// in the C locale whatever the process's locale; the reader caps nesting, so
// no input can exhaust the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class JsonValue;

// An object: its keys enumerate in the order they were first stored.
class JsonDictionary {
public:
    using Entry = std::pair<std::string, JsonValue>;

    JsonDictionary() = default;
    JsonDictionary(std::initializer_list<Entry> entries);

    size_t Count() const;
    bool empty() const;
    // A key already present keeps its place and takes the new value.
    void Set(std::string key, JsonValue value);
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    friend bool operator==(const JsonDictionary& a, const JsonDictionary& b);

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

using JsonList = std::vector<JsonValue>;

// One value. The reader gives integers as int64 and other numbers as double;
// the writer also takes the other number widths the game holds.
class JsonValue {
public:
    using Storage =
        std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, JsonList, JsonDictionary>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : storage_(value) {}
    JsonValue(int value) : storage_(int64_t{value}) {}
    JsonValue(int64_t value) : storage_(value) {}
    JsonValue(uint64_t value) : storage_(value) {}
    JsonValue(float value) : storage_(value) {}
    JsonValue(double value) : storage_(value) {}
    JsonValue(const char* value) : storage_(std::string(value)) {}
    JsonValue(std::string value) : storage_(std::move(value)) {}
    JsonValue(JsonList value) : storage_(std::move(value)) {}
    JsonValue(JsonDictionary value) : storage_(std::move(value)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(storage_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(storage_);
    }
    // The held value; asking for another alternative throws std::bad_variant_access.
    template <class T>
    const T& As() const {
        return std::get<T>(storage_);
    }
    template <class T>
    T& As() {
        return std::get<T>(storage_);
    }
    const Storage& storage() const { return storage_; }

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.storage_ == b.storage_; }

private:
    Storage storage_;
};

// Defined here, where the entries' value type is complete.
inline size_t JsonDictionary::Count() const { return entries_.size(); }
inline bool JsonDictionary::empty() const { return entries_.empty(); }
inline std::vector<JsonDictionary::Entry>::const_iterator JsonDictionary::begin() const { return entries_.begin(); }
inline std::vector<JsonDictionary::Entry>::const_iterator JsonDictionary::end() const { return entries_.end(); }
inline bool operator==(const JsonDictionary& a, const JsonDictionary& b) { return a.entries_ == b.entries_; }

// The text ended where the reader had to look at the next character, or a
// \u escape is short or not hexadecimal. `offset` is the byte where it was found.
class JsonCodecError : public std::runtime_error {
public:
    JsonCodecError(const std::string& message, size_t offset);
    size_t offset() const { return offset_; }

private:
    size_t offset_;
};

class JsonCodec {
public:
    // Containers nested deeper than this are refused by the reader and the writer.
    static constexpr int maxDepth = 512;

    // The first value of the UTF-8 text; what follows it is ignored. Malformed
    // input, and input nested deeper than maxDepth, gives none.
    static JsonValue Deserialize(std::string_view text);
    // Plain-ASCII JSON without white space. NaN and infinities are written as
    // null, which JSON can hold, rather than as words it cannot. A value nested
    // deeper than maxDepth throws std::invalid_argument.
    static std::string Serialize(const JsonValue& value);
};

}  // namespace game
