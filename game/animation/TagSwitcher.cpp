#include "game/animation/TagSwitcher.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void TagSwitcher::SwitchTag() { gameObject()->set_tag(alternativeTag); }

void TagSwitcher::RestoreTag() { gameObject()->set_tag(originalTag); }

void TagSwitcher::Start() {
    originalTag = gameObject()->tag();
    switchSubscription.SetListener(Action<>(this, &TagSwitcher::SwitchTag));
    restoreSubscription.SetListener(Action<>(this, &TagSwitcher::RestoreTag));
}

ENGINE_REGISTER(TagSwitcher) {
    type.Field("alternativeTag", &TagSwitcher::alternativeTag)
        .Tooltip("The tag the object takes when the switch event fires")
        .Field("switchSubscription", &TagSwitcher::switchSubscription)
        .Tooltip("The event that switches to the alternative tag")
        .Field("restoreSubscription", &TagSwitcher::restoreSubscription)
        .Tooltip("The event that restores the tag the object had at start")
        .Field("originalTag", &TagSwitcher::originalTag)
        .RuntimeState()
        .Method("SwitchTag", &TagSwitcher::SwitchTag)
        .Method("RestoreTag", &TagSwitcher::RestoreTag);
}

}  // namespace game
