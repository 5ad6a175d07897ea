/*
 * Checks that a particle is drawn as a square turned towards whichever camera looks at it. Each
 * case builds a world with one camera and one still particle at the origin, steps a frame and
 * reads pixels placed along the camera's own axes.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class ParticleSystemRendererTest : public testing_support::OffscreenRenderTest {};

TEST_F(ParticleSystemRendererTest, ParticlesAreQuadsFacingEachCamera) {
    struct Case {
        const char* name;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
    };
    const Case cases[] = {
        {"from the front", {0, 0, -10}, {0, 0, 0}},
        {"from the side", {-10, 0, 0}, {0, 90, 0}},
        {"from above", {0, 10, 0}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        World fresh;
        // A new world has to be attached to the device and given its size before it draws.
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera(c.cameraPosition, false, Color::black());
        camera->transform()->set_eulerAngles(c.cameraEuler);
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        // Emission is stopped so that the single particle from Emit is the only one.
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->shape.enabled = false;
        ps->main.startSpeed = MinMaxCurve(0.0f);
        ps->main.startSize = MinMaxCurve(2.0f);
        // Far longer than the two short steps, so only Clear can remove the particle.
        ps->main.startLifetime = MinMaxCurve(10.0f);
        ps->main.startColor = MinMaxGradient(Color::red());
        ps->Emit(1);
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::red())) << c.name;
        // The quad is 2 units a side, square to the view.
        Vector3 right = camera->transform()->right(), up = camera->transform()->up();
        // Half a side is 1, so 0.8 on both axes is inside and 1.3 is outside. This point is about
        // 1.13 from the centre, which a disc of radius 1 would not reach.
        EXPECT_TRUE(Near(PixelAt(camera, right * 0.8f + up * 0.8f), Color::red())) << c.name << ": inside a corner";
        EXPECT_TRUE(Near(PixelAt(camera, right * 1.3f), Color::black())) << c.name << ": beyond the edge";
        ps->Clear();
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::black())) << c.name << ": cleared";
    }
}

}  // namespace
