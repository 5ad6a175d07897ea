// Byte colours in files: an array of four integers 0..255 (r, g, b, a); three
// mean an opaque colour. Values outside 0..255 are clamped.
#pragma once

#include "engine/core/Serializer.h"
#include "engine/core/math/Color32.h"

template <>
struct engine::Serializer<engine::Color32> {
    static std::string Name() { return "Color32"; }
    static Value ToValue(const Color32& c, SerializeContext& context);
    static void FromValue(const Value& v, Color32& out, SerializeContext& context);
};
