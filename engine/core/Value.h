// A self-describing value: what fields, properties, method arguments and
// events exchange through the registry, and what scene files parse into. It
// has JSON's shape, plus a live object reference for values made at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Value {
public:
    enum class Kind { Null, Bool, Int, Number, String, Array, Members, Object };
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(int64_t(i)) {}
    Value(int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    // Stored as the shortest decimal that reads back as the same float, so a
    // float written to a file and read again is bit for bit the same.
    Value(float f);
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::make_shared<Array>(std::move(a))) {}
    Value(Members m) : data_(std::make_shared<Members>(std::move(m))) {}
    // A live reference; never written to a file as such.
    static Value FromObject(const Object* o);

    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value other) noexcept {
        data_.swap(other.data_);
        return *this;
    }
    // Takes nested arrays and objects apart on a list of its own rather than
    // through the destructors of its members, so that freeing a value costs
    // the call stack nothing however deep it is nested.
    ~Value();

    Kind kind() const { return Kind(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Number; }
    static const char* KindName(Kind k);
    const char* kindName() const { return KindName(kind()); }

    bool asBool() const;
    int64_t asInt() const;  // numbers with a fraction are refused
    double asDouble() const;
    float asFloat() const;
    const std::string& asString() const;
    const Array& asArray() const;
    Array& asArray();
    const Members& asMembers() const;
    Members& asMembers();
    Object* asObject() const;

    // Member access on a Members value: null when absent.
    const Value* Find(std::string_view key) const;
    Value& operator[](std::string_view key);  // adds the member when absent
    void Set(std::string_view key, Value v) { (*this)[key] = std::move(v); }

    friend bool operator==(const Value& a, const Value& b);

private:
    // Moves the arrays and objects held only by this one into `out`.
    void MoveOutNested(std::vector<Value>& out);
    bool OwnsNested() const;

    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Members>,
                 std::shared_ptr<ObjectLife>>
        data_;
};

// Thrown when a value does not have the shape a field needs; the loader adds
// the file, object and field it was reading.
struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
