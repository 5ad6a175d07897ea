/*
 * Implements a tagged value whose scalars and strings are held directly and whose arrays and
 * member lists sit behind shared pointers. Copying a value shares that storage, and the mutable
 * accessors clone it before handing it out while another value still holds it, so a write shows in
 * one value only. Typed accessors test the held kind and throw ValueError on a mismatch; Find
 * answers null instead. Destruction works through nested containers with a list rather than by
 * recursion.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

Value::Value(float f) {
    // Infinities and NaN have no decimal digits to shorten, so they are widened as they are.
    if (!std::isfinite(f)) {
        data_ = double(f);
        return;
    }
    char buf[32];
    // For 0.1f the text is "0.1" and the double kept is 0.1, where plain widening would keep
    // 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    *end = '\0';
    data_ = std::strtod(buf, nullptr);
}

// A count of one means the container dies with this value. Shared containers are left to their
// last holder, and a moved-from value, whose pointer is null, owns nothing.
bool Value::OwnsNested() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&data_)) return *a && a->use_count() == 1;
    if (auto* m = std::get_if<std::shared_ptr<Members>>(&data_)) return *m && m->use_count() == 1;
    return false;
}

void Value::MoveOutNested(std::vector<Value>& out) {
    if (!OwnsNested()) return;
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&data_)) {
        for (Value& e : **a)
            if (e.OwnsNested()) out.push_back(std::move(e));
    } else {
        for (auto& [k, e] : *std::get<std::shared_ptr<Members>>(data_))
            if (e.OwnsNested()) out.push_back(std::move(e));
    }
}

Value::~Value() {
    if (!OwnsNested()) return;
    std::vector<Value> pending;
    MoveOutNested(pending);
    while (!pending.empty()) {
        // Taken off the list before its children are added, since that can reallocate the list.
        // When it dies at the end of the pass its elements own no containers, so destructors nest
        // only a fixed depth.
        Value last = std::move(pending.back());
        pending.pop_back();
        last.MoveOutNested(pending);
    }
}

Value Value::FromObject(const Object* o) {
    Value v;
    if (o) v.data_ = o->life();
    return v;
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a bool";
        case Kind::Int:
            return "an integer";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Members:
            return "an object";
        case Kind::Object:
            return "a live object";
    }
    return "?";
}

namespace {
[[noreturn]] void Wrong(const Value& v, const char* wanted) {
    throw ValueError(std::string("expected ") + wanted + ", found " + v.kindName());
}
}  // namespace

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    Wrong(*this, "a bool");
}

int64_t Value::asInt() const {
    if (auto* i = std::get_if<int64_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) {
        // 3.0 gives 3 and 3.5 throws. The bound stays just under the int64_t limit of about
        // 9.223e18, past which the cast is undefined; it also stops infinities, while NaN fails
        // the first test.
        if (std::floor(*d) == *d && std::fabs(*d) < 9.2e18) return int64_t(*d);
        throw ValueError("expected an integer, found " + std::to_string(*d));
    }
    Wrong(*this, "an integer");
}

double Value::asDouble() const {
    if (auto* d = std::get_if<double>(&data_)) return *d;
    if (auto* i = std::get_if<int64_t>(&data_)) return double(*i);
    Wrong(*this, "a number");
}

float Value::asFloat() const { return float(asDouble()); }

const std::string& Value::asString() const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    Wrong(*this, "a string");
}

const Value::Array& Value::asArray() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&data_)) return **a;
    Wrong(*this, "an array");
}

Value::Array& Value::asArray() {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&data_)) {
        // Copies one level: nested containers stay shared until they are written through their own
        // accessor.
        if (a->use_count() > 1) *a = std::make_shared<Array>(**a);
        return **a;
    }
    Wrong(*this, "an array");
}

const Value::Members& Value::asMembers() const {
    if (auto* m = std::get_if<std::shared_ptr<Members>>(&data_)) return **m;
    Wrong(*this, "an object");
}

Value::Members& Value::asMembers() {
    if (auto* m = std::get_if<std::shared_ptr<Members>>(&data_)) {
        // Values share storage when copied; writing makes this one its own.
        if (m->use_count() > 1) *m = std::make_shared<Members>(**m);
        return **m;
    }
    Wrong(*this, "an object");
}

Object* Value::asObject() const {
    if (auto* l = std::get_if<std::shared_ptr<ObjectLife>>(&data_)) return (*l)->object;
    if (isNull()) return nullptr;
    Wrong(*this, "an object reference");
}

const Value* Value::Find(std::string_view key) const {
    auto* m = std::get_if<std::shared_ptr<Members>>(&data_);
    if (!m) return nullptr;
    for (const auto& [k, v] : **m)
        if (k == key) return &v;
    return nullptr;
}

// A null value turns into an empty object first; other kinds throw. The reference points into a
// vector, so adding another member can invalidate it.
Value& Value::operator[](std::string_view key) {
    if (isNull()) data_ = std::make_shared<Members>();
    Members& m = asMembers();
    for (auto& [k, v] : m)
        if (k == key) return v;
    m.emplace_back(std::string(key), Value());
    return m.back().second;
}

bool operator==(const Value& a, const Value& b) {
    // Integer 1 equals number 1.0. Two integers are compared as doubles too, so above 2^53
    // neighbours can compare equal.
    if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return a.asBool() == b.asBool();
        case Value::Kind::String:
            return a.asString() == b.asString();
        case Value::Kind::Array:
            return a.asArray() == b.asArray();
        // Member order counts: the same members in another order are unequal.
        case Value::Kind::Members:
            return a.asMembers() == b.asMembers();
        case Value::Kind::Object:
            return a.asObject() == b.asObject();
        default:
            return false;
    }
}

}  // namespace engine
