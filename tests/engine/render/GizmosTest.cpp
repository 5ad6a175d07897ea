/*
 * Checks which gizmos and debug lines reach the screen, by stepping frames and reading pixels
 * back. A test makes a camera on a black background, switches gizmos on, records lines or lets a
 * component draw, then steps frames and looks for the colour near a projected world point. The
 * enabled flag, the colour and the pending lines belong to the current world, so the order of
 * switching, drawing and stepping matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

// Draws a yellow wire cube, and counts how often it was asked to.
class CubeGizmo : public MonoBehaviour {
    ENGINE_OBJECT(CubeGizmo, MonoBehaviour)
public:
    void OnDrawGizmos() override {
        // Leaves a trace in the journal, so a test can tell a callback that never ran from one
        // whose drawing was not visible.
        testing_support::Note("OnDrawGizmos");
        Gizmos::set_color(Color::yellow());
        Gizmos::DrawWireCube({0, 0, 0}, {4, 4, 4});
    }
};

ENGINE_REGISTER(CubeGizmo) {}

class GizmosTest : public testing_support::OffscreenRenderTest {
protected:
    // Whether any pixel of the row at the world point's height (and the rows
    // beside it) has the colour.
    bool RowHas(const Camera* camera, Vector3 world, Color color) {
        Vector3 s = camera->WorldToScreenPoint(world);
        // A line may be rasterised one row above or below the projected point, so three rows are
        // accepted.
        for (int dy = -1; dy <= 1; ++dy)
            if (Near(Pixel(int(s.x), int(s.y) + dy), color)) return true;
        return false;
    }
};

TEST_F(GizmosTest, GizmosDrawOnlyWhileEnabled) {
#ifndef DEVELOPMENT_BUILD
    // GTEST_SKIP returns from the test body, so nothing below runs in other builds.
    GTEST_SKIP() << "gizmos are drawn in development builds only";
#endif
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    GameObject::Create("Gizmo")->AddComponent<CubeGizmo>();
    Frames(1);
    EXPECT_TRUE(testing_support::Journal().empty()) << "not asked while disabled";
    // The cube has half size 2, so (0, -2, -2) is the middle of its bottom edge on the camera's
    // side.
    EXPECT_FALSE(RowHas(camera, {0, -2, -2}, Color::yellow()));
    Gizmos::set_enabled(true);
    Frames(1);
    // Exactly one entry: the disabled frame added none and the enabled frame added one.
    EXPECT_EQ(testing_support::Journal(), std::vector<std::string>{"OnDrawGizmos"});
    EXPECT_TRUE(RowHas(camera, {0, -2, -2}, Color::yellow())) << "the cube's bottom edge";
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::black())) << "a wire cube is hollow";
}

TEST_F(GizmosTest, DebugLinesLastTheirDuration) {
#ifndef DEVELOPMENT_BUILD
    GTEST_SKIP() << "gizmos are drawn in development builds only";
#endif
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Gizmos::set_enabled(true);
    // With 0.02 s frames this line is due in the first two, and gone after four, when 0.08 s have
    // passed.
    Debug::DrawLine({-3, 1, 0}, {3, 1, 0}, Color::cyan(), 0.05f);
    Debug::DrawLine({-3, -1, 0}, {3, -1, 0}, Color::magenta());
    Frames(1, 0.02f);
    EXPECT_TRUE(RowHas(camera, {0, 1, 0}, Color::cyan()));
    EXPECT_TRUE(RowHas(camera, {0, -1, 0}, Color::magenta()));
    Frames(1, 0.02f);
    EXPECT_TRUE(RowHas(camera, {0, 1, 0}, Color::cyan())) << "still within its 0.05 s";
    EXPECT_FALSE(RowHas(camera, {0, -1, 0}, Color::magenta())) << "one frame only";
    Frames(2, 0.02f);
    EXPECT_FALSE(RowHas(camera, {0, 1, 0}, Color::cyan()));
}

TEST_F(GizmosTest, AnOverlayLineShowsThroughGeometry) {
#ifndef DEVELOPMENT_BUILD
    GTEST_SKIP() << "gizmos are drawn in development builds only";
#endif
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::blue()), {0, 0, 0}, {5, 5, 1});
    Gizmos::set_enabled(true);
    // The last argument asks for depth testing. Both lines lie at z = 5, behind the quad at z = 0.
    Debug::DrawLine({-3, 1, 5}, {3, 1, 5}, Color::green(), 0, false);
    Debug::DrawLine({-3, -1, 5}, {3, -1, 5}, Color::red(), 0, true);
    Frames(1);
    EXPECT_TRUE(RowHas(camera, {0, 1, 5}, Color::green())) << "not depth tested";
    EXPECT_FALSE(RowHas(camera, {0, -1, 5}, Color::red())) << "behind the quad";
}

TEST_F(GizmosTest, ANestedWorldKeepsItsGizmosApartFromTheOuterWorlds) {
#ifndef DEVELOPMENT_BUILD
    GTEST_SKIP() << "gizmos are drawn in development builds only";
#endif
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Gizmos::set_enabled(true);
    Debug::DrawLine({-3, 1, 0}, {3, 1, 0}, Color::cyan(), 10.0f);
    Frames(1);
    // Red differs from the default white, so a lost outer colour would show.
    Gizmos::set_color(Color::red());
    {
        World inner;
        EXPECT_FALSE(Gizmos::enabled()) << "a world starts with gizmos off";
        EXPECT_EQ(Gizmos::color(), Color::white());
        Gizmos::set_enabled(true);
        Gizmos::set_color(Color::blue());
        Debug::DrawLine({-3, -1, 0}, {3, -1, 0}, Color::magenta(), 10.0f);
        // One short step uses little of the line's 10 s, so its later absence cannot be put down
        // to expiry.
        inner.Step(1.0f / 60.0f);
    }
    Screen::SetResolution(kWidth, kHeight, false);
    EXPECT_TRUE(Gizmos::enabled());
    EXPECT_EQ(Gizmos::color(), Color::red());
    Frames(1);
    EXPECT_TRUE(RowHas(camera, {0, 1, 0}, Color::cyan())) << "the outer world's debug line lasts";
    EXPECT_FALSE(RowHas(camera, {0, -1, 0}, Color::magenta())) << "the inner world's line went with it";
}

}  // namespace
