/*
 * Checks that the position setter places its object in world space. The parent sits away from the
 * origin, so writing the point as a local position would give a different result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/animation/PositionSetter.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class PositionSetterTest : public testing_support::WorldTest {};

TEST_F(PositionSetterTest, MovesToThePointsWorldPosition) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_position({10, 0, 0});
    GameObject* child = GameObject::Create("Marker");
    child->transform()->SetParent(parent->transform());
    auto* setter = child->AddComponent<game::PositionSetter>();
    setter->SetPosition(game::PointerPoint(3, Vector3(1, 2, 3)));
    EXPECT_EQ(child->transform()->position(), Vector3(1, 2, 3));
    // The local position makes up for the parent: 1 - 10 = -9 on x.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(-9, 2, 3));
}

}  // namespace
