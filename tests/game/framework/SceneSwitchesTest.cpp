/*
 * Covers two components that switch others on and off: one acts on colliders of named children,
 * the other on the tap handling of its parent. Each test builds a small parent and child tree,
 * runs one frame so the toggles can find their targets, then flips them and reads the target's
 * enabled state.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Gizmos.h"
#include "game/framework/BehaviourToggle.h"
#include "game/framework/ChildColliderToggle.h"
#include "game/framework/PositionMarker.h"
#include "game/framework/Tappable.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::BehaviourToggle;
using game::ChildColliderToggle;

using SceneSwitchesTest = testing_support::WorldTest;

TEST_F(SceneSwitchesTest, ChildColliderToggleFindsItsChildrenAndEnablingSwitchesThemOn) {
    GameObject* root = GameObject::Create("Toggle");
    GameObject* first = GameObject::Create(ChildColliderToggle::kFirstChild);
    first->transform()->SetParent(root->transform(), false);
    auto* firstBox = first->AddComponent<BoxCollider>();
    GameObject* second = GameObject::Create(ChildColliderToggle::kSecondChild);
    second->transform()->SetParent(root->transform(), false);
    auto* toggle = root->AddComponent<ChildColliderToggle>();
    Frames(1);
    EXPECT_EQ(toggle->firstCollider().get(), firstBox);
    // The second child exists but carries no collider, so its reference stays empty, and enabling
    // the toggle later has to cope with that.
    EXPECT_FALSE(toggle->secondCollider());
    toggle->set_enabled(false);
    // The box is switched off by hand while the toggle is off, so its being on afterwards can come
    // only from enabling the toggle.
    firstBox->set_enabled(false);
    toggle->set_enabled(true);
    EXPECT_TRUE(firstBox->enabled());
}

TEST_F(SceneSwitchesTest, BehaviourToggleSwitchesTheParentsTapHandling) {
    GameObject* parent = GameObject::Create("Door");
    auto* tappable = parent->AddComponent<game::Tappable>();
    GameObject* child = GameObject::Create("Switch");
    child->transform()->SetParent(parent->transform(), false);
    auto* toggle = child->AddComponent<BehaviourToggle>();
    auto* orphan = GameObject::Create("Orphan")->AddComponent<BehaviourToggle>();
    Frames(1);
    // The first frame alone turns the parent's tap handling off, before Enable or Disable has been
    // called.
    EXPECT_FALSE(tappable->enabled());
    toggle->Enable();
    EXPECT_TRUE(tappable->enabled());
    toggle->Disable();
    EXPECT_FALSE(tappable->enabled());
    // Without a parent there is nothing to switch; the target stays null and Enable must tolerate
    // it.
    EXPECT_EQ(orphan->behaviour(), nullptr);
    EXPECT_NO_THROW(orphan->Enable());
}

}  // namespace
