/*
 * Swaps the object's tag between an authored one and the one saved at start, driven by two event
 * subscriptions. SwitchTag does not touch originalTag, so repeated switches still restore the
 * starting tag.
 */
#include "game/animation/TagSwitcher.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void TagSwitcher::SwitchTag() { gameObject()->set_tag(alternativeTag); }

void TagSwitcher::RestoreTag() { gameObject()->set_tag(originalTag); }

void TagSwitcher::Start() {
    // Saved before the subscriptions are set, so that a restore they trigger has a tag to return
    // to.
    originalTag = gameObject()->tag();
    switchSubscription.SetListener(Action<>(this, &TagSwitcher::SwitchTag));
    restoreSubscription.SetListener(Action<>(this, &TagSwitcher::RestoreTag));
}

ENGINE_REGISTER(TagSwitcher) {
    type.Field("alternativeTag", &TagSwitcher::alternativeTag)
        .Field("switchSubscription", &TagSwitcher::switchSubscription)
        .Field("restoreSubscription", &TagSwitcher::restoreSubscription)
        .Field("originalTag", &TagSwitcher::originalTag)
        .RuntimeState()
        .Method("SwitchTag", &TagSwitcher::SwitchTag)
        .Method("RestoreTag", &TagSwitcher::RestoreTag);
}

}  // namespace game
