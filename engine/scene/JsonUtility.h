// JSON of plain records and of objects' serialised fields, in field order,
// through the registry. Reading over an existing value replaces the members
// the text has, keeps the others and ignores unknown ones; malformed text or a
// member of the wrong type throws std::invalid_argument naming the problem.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class JsonUtility {
public:
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Write(Info<T>(), Address(value), prettyPrint);
    }

    template <class T>
    static T FromJson(std::string_view json) {
        static_assert(!std::is_base_of_v<Object, T>, "objects are read with FromJsonOverwrite");
        T value{};
        Read(json, Info<T>(), &value);
        return value;
    }

    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& value) {
        Read(json, Info<T>(), Address(value));
    }

private:
    template <class T>
    static const TypeInfo& Info() {
        if constexpr (std::is_base_of_v<Object, T>)
            return T::StaticType();
        else
            return RecordTraits<T>::Info();
    }
    // The registry's owner pointers: an Object* for objects, the address for records.
    template <class T>
    static void* Address(T& value) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<Object*>(&value);
        else
            return &value;
    }
    template <class T>
    static const void* Address(const T& value) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(&value);
        else
            return &value;
    }

    static std::string Write(const TypeInfo& type, const void* owner, bool pretty);
    static void Read(std::string_view json, const TypeInfo& type, void* owner);
};

}  // namespace engine
