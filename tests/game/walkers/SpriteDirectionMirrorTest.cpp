// A walker's child sprite mirrored to the walking direction, found by either
// of its two names; without one the mirror does nothing.
#include <gtest/gtest.h>

#include "game/walkers/Followers.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::SpriteDirectionMirror;

class SpriteDirectionMirrorTest : public WalkerNetTest {};

// The direction shows in the sign of the sprite's x scale: negative while walking towards
// parameter 0, positive while walking towards 1. Both child names go through the same steps.
TEST_F(SpriteDirectionMirrorTest, TheSpriteTurnsWithTheRouteDirection) {
    for (const char* name : {SpriteDirectionMirror::kSpriteName, SpriteDirectionMirror::kFallbackName}) {
        SCOPED_TRACE(name);
        Intersector* path = Flat("Path", 0.0f, 0.0f);
        MoveOnSpline* walker = Walker(path, 0.5f);
        GameObject* sprite = GameObject::Create(name);
        sprite->transform()->SetParent(walker->transform(), false);
        // A scale other than 1 shows that only the sign changes and the size is kept: 0.5 becomes
        // -0.5, not -1.
        sprite->transform()->set_localScale({0.5f, 1.0f, 1.0f});
        walker->gameObject()->AddComponent<SpriteDirectionMirror>();
        Settle();
        ASSERT_TRUE(walker->MoveToParameter(0.1f, false));
        Frames(5);
        EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, -0.5f);
        // The first walk is finished before the walker is sent the other way, so the second check
        // sees a fresh route from 0.1 to 0.9.
        WalkToEnd(walker);
        ASSERT_TRUE(walker->MoveToParameter(0.9f, false));
        Frames(5);
        EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 0.5f);
        NextCase();
    }
}

// The child here has neither of the two names, so the mirror's sprite stays empty. The walker goes
// left, the direction that would flip a sprite, and the child still keeps its scale of 1.
TEST_F(SpriteDirectionMirrorTest, WithoutEitherChildNothingChanges) {
    Intersector* path = Flat("Path", 0.0f, 0.0f);
    MoveOnSpline* walker = Walker(path, 0.5f);
    GameObject* other = GameObject::Create("Body");
    other->transform()->SetParent(walker->transform(), false);
    auto* mirror = walker->gameObject()->AddComponent<SpriteDirectionMirror>();
    Settle();
    ASSERT_TRUE(walker->MoveToParameter(0.1f, false));
    Frames(5);
    EXPECT_FALSE(mirror->sprite);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace walkers_test
