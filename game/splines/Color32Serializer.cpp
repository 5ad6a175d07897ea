#include "game/splines/Color32Serializer.h"

#include <algorithm>
#include <string>

namespace engine {

Value Serializer<Color32>::ToValue(const Color32& c, SerializeContext&) {
    return Value::Array{Value(int64_t(c.r)), Value(int64_t(c.g)), Value(int64_t(c.b)), Value(int64_t(c.a))};
}

void Serializer<Color32>::FromValue(const Value& v, Color32& out, SerializeContext&) {
    const auto& a = v.asArray();
    if (a.size() != 3 && a.size() != 4)
        throw ValueError("a Color32 needs 3 or 4 numbers, found " + std::to_string(a.size()));
    auto byte = [](const Value& x) { return uint8_t(std::clamp<int64_t>(int64_t(x.asFloat()), 0, 255)); };
    out.r = byte(a[0]);
    out.g = byte(a[1]);
    out.b = byte(a[2]);
    out.a = a.size() == 4 ? byte(a[3]) : uint8_t(255);
}

}  // namespace engine
