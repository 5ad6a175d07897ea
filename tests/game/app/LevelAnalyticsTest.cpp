#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/app/LevelAnalytics.h"
#include "game/framework/Exceptions.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelAnalytics;

namespace {

class LevelAnalyticsTest : public testing_support::WorldTest {};

TEST_F(LevelAnalyticsTest, CountsInteractionsPerGameObject) {
    auto* analytics = GameObject::Create("Analytics")->AddComponent<LevelAnalytics>();
    EXPECT_EQ(LevelAnalytics::Instance(), analytics);
    GameObject* hill = GameObject::Create("Hill");
    GameObject* other = GameObject::Create("Other");
    analytics->CountInteraction(hill->transform());
    analytics->CountInteraction(hill->transform());
    analytics->CountInteraction(other->transform());
    EXPECT_EQ(analytics->InteractionsWith(hill), 2);
    EXPECT_EQ(analytics->InteractionsWith(other), 1);
    EXPECT_EQ(analytics->InteractionsWith(analytics->gameObject()), 0);
    EXPECT_THROW(analytics->CountInteraction(nullptr), game::NullReferenceError);
}

}  // namespace
