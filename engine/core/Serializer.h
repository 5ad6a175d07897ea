// How each kind of field becomes a Value and back. Specialise Serializer<T>
// for a new kind; enums list their names with ENGINE_ENUM, plain records
// register their fields with ENGINE_REGISTER_RECORD.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

// Resolves references while reading and names them while writing. A scene
// loader resolves ids of its file and asset paths; JsonUtility has neither.
class SerializeContext {
public:
    virtual ~SerializeContext() = default;
    // `expected` is the type the field holds; returns null (and may report) when
    // the reference cannot be resolved.
    virtual Object* Resolve(const Value& reference, const TypeInfo& expected);
    virtual Value Reference(const Object* object);
    // Reports a problem with the value being read and goes on.
    virtual void Report(const std::string& message);
};

template <class T, class Enable = void>
struct Serializer;

namespace detail {
// True for event types, whose fields also take listeners by name.
template <class V>
struct EventTraits : std::false_type {};
}  // namespace detail

template <class T>
concept Serializable = requires(const T& t, T& m, const Value& v, SerializeContext& c) {
    { Serializer<T>::ToValue(t, c) } -> std::same_as<Value>;
    { Serializer<T>::Name() } -> std::convertible_to<std::string>;
    Serializer<T>::FromValue(v, m, c);
};

template <>
struct Serializer<bool> {
    static std::string Name() { return "bool"; }
    static Value ToValue(bool b, SerializeContext&) { return b; }
    static void FromValue(const Value& v, bool& out, SerializeContext&) { out = v.asBool(); }
};

template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Name() { return "int"; }
    static Value ToValue(T i, SerializeContext&) { return int64_t(i); }
    static void FromValue(const Value& v, T& out, SerializeContext&) {
        int64_t i = v.asInt();
        if (i < int64_t(std::numeric_limits<T>::min()) ||
            (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<T>::max())))
            throw ValueError("integer " + std::to_string(i) + " out of range");
        out = T(i);
    }
};

template <>
struct Serializer<float> {
    static std::string Name() { return "float"; }
    static Value ToValue(float f, SerializeContext&) { return Value(f); }
    static void FromValue(const Value& v, float& out, SerializeContext&) { out = v.asFloat(); }
};

template <>
struct Serializer<double> {
    static std::string Name() { return "double"; }
    static Value ToValue(double d, SerializeContext&) { return d; }
    static void FromValue(const Value& v, double& out, SerializeContext&) { out = v.asDouble(); }
};

template <>
struct Serializer<std::string> {
    static std::string Name() { return "string"; }
    static Value ToValue(const std::string& s, SerializeContext&) { return s; }
    static void FromValue(const Value& v, std::string& out, SerializeContext&) { out = v.asString(); }
};

// --- enums -----------------------------------------------------------------

struct EnumMember {
    std::string name;
    int64_t value;
    // Marked as kept for old files only (the obsolete marker).
    bool obsolete = false;
};

struct EnumInfo {
    std::string name;
    std::vector<EnumMember> members;
    const char* NameOf(int64_t value) const;
    bool ValueOf(std::string_view name, int64_t& out) const;
    // The member with that value, or null.
    const EnumMember* Find(int64_t value) const;
};

template <class E>
struct EnumTraits;  // specialised by ENGINE_ENUM: static const EnumInfo& Info();

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::Info();
};

// Enums are written by member name; numbers are accepted too. Flag enums
// whose value is no single member are written as numbers.
template <NamedEnum E>
struct Serializer<E> {
    static std::string Name() { return EnumTraits<E>::Info().name; }
    static Value ToValue(E e, SerializeContext&) {
        if (const char* n = EnumTraits<E>::Info().NameOf(int64_t(e))) return std::string(n);
        return int64_t(e);
    }
    static void FromValue(const Value& v, E& out, SerializeContext&) {
        if (v.isNumber()) {
            out = E(v.asInt());
            return;
        }
        int64_t i = 0;
        if (!EnumTraits<E>::Info().ValueOf(v.asString(), i))
            throw ValueError("'" + v.asString() + "' is not a member of " + EnumTraits<E>::Info().name);
        out = E(i);
    }
};

// --- lists -----------------------------------------------------------------

template <class T>
struct Serializer<std::vector<T>> {
    static std::string Name() { return "List<" + Serializer<T>::Name() + ">"; }
    static Value ToValue(const std::vector<T>& list, SerializeContext& c) {
        Value::Array a;
        a.reserve(list.size());
        for (const T& t : list) a.push_back(Serializer<T>::ToValue(t, c));
        return a;
    }
    static void FromValue(const Value& v, std::vector<T>& out, SerializeContext& c) {
        const auto& a = v.asArray();
        std::vector<T> items(a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            try {
                Serializer<T>::FromValue(a[i], items[i], c);
            } catch (const ValueError& e) {
                throw ValueError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(items);
    }
};

template <class T, size_t N>
struct Serializer<std::array<T, N>> {
    static std::string Name() { return Serializer<T>::Name() + "[" + std::to_string(N) + "]"; }
    static Value ToValue(const std::array<T, N>& list, SerializeContext& c) {
        Value::Array a;
        for (const T& t : list) a.push_back(Serializer<T>::ToValue(t, c));
        return a;
    }
    static void FromValue(const Value& v, std::array<T, N>& out, SerializeContext& c) {
        const auto& a = v.asArray();
        if (a.size() != N) throw ValueError("needs " + std::to_string(N) + " items, has " + std::to_string(a.size()));
        for (size_t i = 0; i < N; ++i) Serializer<T>::FromValue(a[i], out[i], c);
    }
};

// --- references --------------------------------------------------------------

template <class T>
struct Serializer<Ref<T>> {
    static std::string Name() { return T::StaticType().name(); }
    static Value ToValue(const Ref<T>& r, SerializeContext& c) { return r ? c.Reference(r.get()) : Value(); }
    static void FromValue(const Value& v, Ref<T>& out, SerializeContext& c) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        Object* o = c.Resolve(v, T::StaticType());
        T* t = dynamic_cast<T*>(o);
        if (o && !t) throw ValueError("refers to a " + o->GetType().name() + ", not a " + T::StaticType().name());
        out = Ref(t);
    }
};

// --- plain records ---------------------------------------------------------

template <class T>
concept Record = requires {
    RecordTraits<T>::Info();
};

// A record is written as an object of its fields in declaration order;
// reading keeps the current value of every member the value leaves out.
Value RecordToValue(const TypeInfo& info, const void* record, SerializeContext& c);
void RecordFromValue(const TypeInfo& info, const Value& v, void* record, SerializeContext& c);

template <Record T>
struct Serializer<T> {
    static std::string Name() { return RecordTraits<T>::Info().name(); }
    static Value ToValue(const T& t, SerializeContext& c) { return RecordToValue(RecordTraits<T>::Info(), &t, c); }
    static void FromValue(const Value& v, T& out, SerializeContext& c) {
        RecordFromValue(RecordTraits<T>::Info(), v, &out, c);
    }
};

}  // namespace engine

// Names the members of an enum for files and inspectors:
//     ENGINE_ENUM(CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4})
// A member given as {"Old", 5, true} is marked obsolete.
#define ENGINE_ENUM(E, ...)                                          \
    template <>                                                      \
    struct engine::EnumTraits<E> {                                   \
        static const ::engine::EnumInfo& Info() {                    \
            static const ::engine::EnumInfo info{#E, {__VA_ARGS__}}; \
            return info;                                             \
        }                                                            \
    };
