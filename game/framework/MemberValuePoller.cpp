/*
 * Registers the inherited poll flags beside the component's own source, event and Poll method, so
 * the registry finds them by name.
 */
#include "game/framework/MemberValuePoller.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(MemberValueEvent) {
    type.Field("pollOnStart", &MemberValueEvent::pollOnStart)
        .Field("pollEveryFrame", &MemberValueEvent::pollEveryFrame)
        .Field("source", &MemberValueEvent::source)
        .Field("onValue", &MemberValueEvent::onValue)
        .Method("Poll", &MemberValueEvent::Poll);
}

}  // namespace game
