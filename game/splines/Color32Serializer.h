// Byte colours in files are written as every colour is: [r, g, b, a] in 0..1
// (three numbers mean an opaque colour). Reading rounds each to the nearest
// byte, clamped to 0..255.
#pragma once

#include "engine/core/Serializer.h"
#include "engine/core/math/Color32.h"

template <>
struct engine::Serializer<engine::Color32> {
    static std::string Name() { return "Color32"; }
    static Value ToValue(const Color32& c, SerializeContext& context);
    static void FromValue(const Value& v, Color32& out, SerializeContext& context);
};
