// The shaping hint on a hill of the shaping level, with a path walker as the
// player, driven by scripted touches through the real frame loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "game/shaping/ShapingHint.h"
#include "game/shaping/ShapingScene.h"
#include "game/splines/SplineAttachedObject.h"

namespace shaping_test {
namespace {

using game::ShapingHint;

// The hint's first play comes 2 s after start; the settled level has run
// kSettleFrames of that.
constexpr int kFramesToFirstPlay = 120 - kSettleFrames;

// Loads a level with one hill that carries an animator and the hint, then lets tests step frames
// against the hint's timers. A frame is 1/60 s, so 120 frames are the two-second delay.
class ShapingHintTest : public ShapingTest {
protected:
    // Edits the generated scene text before loading it: the player becomes a path walker, and the
    // hill gains the animator, the hint and, if wanted, an inactive hand group. hintFields is raw
    // JSON placed between the braces of the hint's fields. The settle frames run here already
    // count towards the first play.
    void LoadWithHint(const std::string& hintFields = R"("replayDelay": 2)", bool withHand = true) {
        std::string text = SceneText({Hill("Hill")});
        Replace(text, R"({"type": "SplineAttachedObject"})", R"({"type": "MoveOnSpline"}, {"type": "RouteFinder"})");
        Replace(
            text, R"({"type": "ShapeableHill", "fields": {}})",
            R"({"type": "ShapeableHill", "fields": {}}, {"type": "Animator"}, {"type": "ShapingHint", "fields": {)" +
                hintFields + "}}");
        if (withHand)
            Replace(text, R"("children": [)",
                    R"("children": [{"name": "Hint", "active": false, "children": [{"name": "Hand"}]},)");
        const auto path = content.Write("scenes/level.scene.json", text);
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, World::current().activeScene(), report, fatal)) << fatal;
        ASSERT_TRUE(report.ok()) << report.problems.front();
        input.Frames(kSettleFrames);
        controller = GameController::Instance();
        hint = Get<ShapingHint>("Hill");
        ASSERT_NE(hint, nullptr);
    }

    // Changes the first match only, and the match must be exact, spaces included. A missing piece
    // of text fails the test, so a change in the scene text's layout shows up here and not as a
    // missing component later.
    static void Replace(std::string& text, const std::string& what, const std::string& with) {
        const size_t at = text.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        text.replace(at, what.size(), with);
    }

    // Also false when the hill has no hand group at all.
    bool HandShown() const {
        Transform* group = hint->transform()->Find(ShapingHint::kHintChildName);
        return group && group->gameObject()->activeSelf();
    }
    // The hint switches the animator on for a play and off after it, so the enabled flag tells
    // whether one is running.
    bool Playing() const { return hint->animator->enabled(); }

    ShapingHint* hint = nullptr;
};

TEST_F(ShapingHintTest, TheHandPlaysAfterTheIdleTimeAndAgainAfterEachPause) {
    LoadWithHint();
    EXPECT_FALSE(Playing());
    // Stops five frames short of the due time; the six frames below then end one frame past it.
    input.Frames(kFramesToFirstPlay - 5);
    EXPECT_FALSE(Playing()) << "not before the idle time";
    EXPECT_FALSE(HandShown());
    input.Frames(6);
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(HandShown());
    // Without a controller the state is empty: the play lasts 0.1 s.
    input.Frames(8);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(hint->playCount, 1);
    EXPECT_FALSE(hint->maxPlaysReached);
    // 120 frames of replay delay, then 8 that cover the 0.1 s play, which is 6 frames long.
    input.Frames(120 + 8);
    EXPECT_EQ(hint->playCount, 2);
    EXPECT_TRUE(hint->maxPlaysReached) << "the third play uses the second trigger";
    EXPECT_FALSE(hint->finished);
}

// A grab holds walking locked for the touch and the hill's release after
// it, more than the half second that ends the hint.
TEST_F(ShapingHintTest, ReshapingHoldsThePlayBackAndEndsTheHintForGood) {
    LoadWithHint();
    // Ten frames before the first play is due, so it falls due in the middle of the 20 moves
    // below.
    input.Frames(kFramesToFirstPlay - 10);
    const Vector2 start = ScreenOf({0.0f, -1.0f, 0.0f});
    input.Down(0, start);
    for (int i = 1; i <= 20; ++i) {
        input.MoveTo(0, start + Vector2(0.0f, float(2 * i)));
        EXPECT_FALSE(Playing()) << "frame " << i << " of the shaping";
    }
    EXPECT_TRUE(controller->IsWalkingLocked());
    input.Up(0, start + Vector2(0.0f, 40.0f));
    input.Frames(40);
    EXPECT_FALSE(controller->IsWalkingLocked());
    EXPECT_TRUE(hint->finished);
    EXPECT_FALSE(HandShown());
    // Ten seconds, five times the replay delay, so a play that was still scheduled would have
    // shown.
    input.Frames(600);
    EXPECT_EQ(hint->playCount, 0) << "a finished hint never plays";
    EXPECT_FALSE(Playing());
}

TEST_F(ShapingHintTest, ALockShorterThanTheIdleDelayHoldsThePlayBackAndKeepsTheHint) {
    LoadWithHint();
    input.Frames(kFramesToFirstPlay - 10);
    controller->LockWalking();
    // 20 frames are a third of a second, under the half second that ends the hint, and the play
    // falls due halfway through.
    for (int i = 0; i < 20; ++i) {
        input.Frames(1);
        EXPECT_FALSE(Playing()) << "frame " << i << " of the lock";
    }
    controller->UnlockWalking();
    // The retry interval is 6 frames; the seventh allows for where in that interval the lock was
    // released.
    input.Frames(7);
    EXPECT_TRUE(Playing()) << "retried within 0.1 s of the release";
    EXPECT_FALSE(hint->finished);
    input.Frames(10);
    EXPECT_EQ(hint->playCount, 1);
}

TEST_F(ShapingHintTest, WithoutAHandThePlaysStillRepeat) {
    LoadWithHint(R"("replayDelay": 2)", false);
    EXPECT_FALSE(hint->hand);
    // The same stretch that gives two plays with a hand: the idle time, the first play, then the
    // pause and the second play.
    input.Frames(kFramesToFirstPlay + 8 + 128);
    EXPECT_EQ(hint->playCount, 2);
}

TEST_F(ShapingHintTest, APlayWhileOneIsPendingLeavesOnePending) {
    LoadWithHint();
    EXPECT_TRUE(hint->IsInvoking(ShapingHint::kPlayHintMethod));
    controller->LockWalking();
    // Two more requests while one play is already scheduled and walking is locked; they must not
    // pile up as separate retries.
    hint->PlayHint();
    hint->PlayHint();
    input.Frames(20);
    controller->UnlockWalking();
    input.Frames(7);
    EXPECT_TRUE(Playing()) << "the retry played once the lock was gone";
    input.Frames(10);
    EXPECT_EQ(hint->playCount, 1);
    // Half the replay delay: too short for the next regular play, long enough for a surplus retry
    // to raise the count.
    input.Frames(60);
    EXPECT_EQ(hint->playCount, 1) << "one scheduled play at a time";
}

TEST_F(ShapingHintTest, TheHillUnderThePlayerIsTheShapeableHillOfItsPath) {
    LoadWithHint();
    EXPECT_EQ(hint->GetHillUnderPlayer(), nullptr) << "the walker has no path";
    auto* walker = Find("Player")->GetComponent<game::SplineAttachedObject>();
    // 0.5 is the middle of the hill's spline. Being on that path is what lets the hint find the
    // hill from the player.
    walker->SetSplineAndParameter(Get<Spline>("Hill"), 0.5f);
    EXPECT_EQ(hint->GetHillUnderPlayer(), hint->hill.get());
}

}  // namespace
}  // namespace shaping_test
