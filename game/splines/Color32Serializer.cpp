/*
 * Passes byte colours through the float colour's serializer in both directions, so that one
 * routine alone decides their form in files.
 */
#include "game/splines/Color32Serializer.h"

#include "engine/core/MathSerializers.h"

namespace engine {

Value Serializer<Color32>::ToValue(const Color32& c, SerializeContext& context) {
    return Serializer<Color>::ToValue(Color(c), context);
}

void Serializer<Color32>::FromValue(const Value& v, Color32& out, SerializeContext& context) {
    Color color;
    Serializer<Color>::FromValue(v, color, context);
    out = Color32(color);
}

}  // namespace engine
