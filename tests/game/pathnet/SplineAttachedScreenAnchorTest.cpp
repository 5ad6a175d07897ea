/*
 * Tests a screen anchor that follows a free anchor point by snapping to the nearest point of a
 * spline its source is on. The fixture has two flat paths, at y = 0 and y = 3, and starts the
 * source on the low one. A test moves the anchor point or changes the source's spline, runs a
 * frame and reads the placement. The source's spline becomes a candidate only if it has an
 * intersector, and the work is done once per frame, so a move shows up only after the next frame.
 */
#include <gtest/gtest.h>

#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/PathNetFixture.h"
#include "game/pathnet/SplineAttachedScreenAnchor.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineTestSupport.h"

namespace pathnet_test {
namespace {

using game::DebugLogger;
using game::SplineAttachedObject;
using game::SplineAttachedScreenAnchor;
using splines_test::ExpectNear;

class SplineAttachedScreenAnchorTest : public PathNetTest {
protected:
    // The logger's switch is static and outlives the test. It is turned on for the warnings
    // counted below, and the destructor sets it back to the build's default for the tests that
    // follow.
    SplineAttachedScreenAnchorTest() { DebugLogger::set_Enabled(true); }
    ~SplineAttachedScreenAnchorTest() override { DebugLogger::set_Enabled(Debug::isDebugBuild()); }

    void SetUp() override {
        low = MakePath({"Low", {{-5, 0}, {5, 0}}})->GetComponent<Spline>();
        high = MakePath({"High", {{-5, 3}, {5, 3}}})->GetComponent<Spline>();
        Settle();
        GameObject* walker = GameObject::Create("Walker");
        source = walker->AddComponent<SplineAttachedObject>();
        source->SetSpline(low, false);
        anchorPoint = GameObject::Create("Anchor")->transform();
        anchorPoint->set_position({0, 1, 0});
        GameObject* go = GameObject::Create("Screen anchor");
        screenAnchor = go->AddComponent<SplineAttachedScreenAnchor>();
        screenAnchor->halfHeightOffset = false;
        screenAnchor->source = Ref(source);
        screenAnchor->anchor = Ref(anchorPoint);
        // The listener is added before the first frame; otherwise the change raised during set-up
        // would be missed.
        screenAnchor->onSplineChanged.AddListener(Action<>([this] { ++changes; }));
        Frames(1);
        // Coming onto the source's spline at set-up was the first change.
        EXPECT_EQ(changes, 1);
        changes = 0;
    }

    Spline* low = nullptr;
    Spline* high = nullptr;
    SplineAttachedObject* source = nullptr;
    Transform* anchorPoint = nullptr;
    SplineAttachedScreenAnchor* screenAnchor = nullptr;
    int changes = 0;
};

TEST_F(SplineAttachedScreenAnchorTest, TheAnchorSnapsToTheNearestPointOfTheSplinesTheSourceWasOn) {
    EXPECT_EQ(screenAnchor->Spline(), low);
    ASSERT_EQ(screenAnchor->candidates.size(), size_t(1));
    ExpectNear(screenAnchor->localAnchorOffset, {0, 1, 0}, 1e-5f);

    anchorPoint->set_position({2, 1, 0});
    Frames(1);
    EXPECT_EQ(screenAnchor->Spline(), low) << "the high path was never the source's";
    // Along x the nearest point may be off by 0.05. The path is flat, so y does not depend on
    // which x was found and is held tightly.
    EXPECT_NEAR(screenAnchor->transform()->position().x, 2.0f, 0.05f);
    EXPECT_NEAR(screenAnchor->transform()->position().y, 0.0f, 1e-4f);

    source->SetSpline(high, false);
    // The point now lies 1 above the high path and 4 above the low one. The count is 1 because the
    // earlier move along the low path changed no spline.
    anchorPoint->set_position({2, 4, 0});
    Frames(1);
    EXPECT_EQ(screenAnchor->Spline(), high);
    EXPECT_NEAR(screenAnchor->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(screenAnchor->candidates.size(), size_t(1)) << "the spline it left is no candidate";
    EXPECT_EQ(screenAnchor->candidates[0].first.get(), high);
}

TEST_F(SplineAttachedScreenAnchorTest, TwoCallsInOneFrameWorkOnce) {
    anchorPoint->set_position({2, 1, 0});
    Frames(1);
    const Vector3 placed = screenAnchor->transform()->position();
    anchorPoint->set_position({-3, 1, 0});
    // No frame has passed since the last placement, so both calls find the work for this frame
    // done and leave the object exactly where it was, although the anchor point has moved.
    screenAnchor->UpdateAnchor();
    screenAnchor->SetUp();
    ExpectNear(screenAnchor->transform()->position(), placed, 0.0f);
    Frames(1);
    EXPECT_NEAR(screenAnchor->transform()->position().x, -3.0f, 0.05f);
}

TEST_F(SplineAttachedScreenAnchorTest, WithoutATargetItWarnsEveryFrameAndStays) {
    // A spline without an intersector adds no candidate, nor a source without a spline.
    Spline* bare = splines_test::MakeSpline({{-5, -2, 0}, {5, -2, 0}}, Spline::InterpolationMode::Linear);
    // Three ways to a target have to be closed: the candidates gathered so far, the anchor's own
    // spline and the source's spline.
    screenAnchor->candidates.clear();
    screenAnchor->SetSpline(bare, false);
    source->SetSpline(nullptr, false);
    Frames(1);
    EXPECT_TRUE(screenAnchor->candidates.empty());
    const Vector3 placed = screenAnchor->transform()->position();
    // Drops whatever the frame above logged, so that the count covers just the three frames below.
    Debug::ClearLogs();
    anchorPoint->set_position({3, 1, 0});
    Frames(3);
    EXPECT_EQ(CountLogs(LogType::Warning, "finds no spline point near its anchor"), 3);
    ExpectNear(screenAnchor->transform()->position(), placed, 0.0f);

    source->SetSpline(bare, false);
    Frames(1);
    EXPECT_TRUE(screenAnchor->candidates.empty()) << "the bare spline has no intersector";
}

}  // namespace
}  // namespace pathnet_test
