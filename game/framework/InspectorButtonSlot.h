// A field that exists only to carry an inspector button: the inspector draws
// the button in the field's place, and the field holds no game data, so a
// scene stores it as null and whatever a file holds for it is ignored.
//
//     InspectorButtonSlot syncButton;
//     type.Field("syncButton", &T::syncButton).Button("Sync", "Sync parameters")
#pragma once

#include <string>

#include "engine/core/Serializer.h"

namespace game {

struct InspectorButtonSlot {};

}  // namespace game

template <>
struct engine::Serializer<game::InspectorButtonSlot> {
    static std::string Name() { return "InspectorButtonSlot"; }
    static Value ToValue(const game::InspectorButtonSlot&, SerializeContext&) { return Value(); }
    static void FromValue(const Value&, game::InspectorButtonSlot&, SerializeContext&) {}
};
