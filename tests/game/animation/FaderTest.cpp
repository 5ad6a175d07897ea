/*
 * Steps two kinds of fader through frames of known length and compares the result with the
 * expected mix. The colour faders move an image or a sprite from its current colour to a target
 * and report the end through onFinished; the curve fader moves a grading blend along a curve. Each
 * fixture has a helper that builds a ready-made fader and keeps the faded component in a field,
 * where the tests read the outcome. The order of building, starting and stepping matters, because
 * the frame in which a fade starts does not advance it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/animation/ColorFader.h"
#include "game/animation/CurveFader.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class FaderTest : public testing_support::WorldTest {
protected:
    // A faded image under a canvas; the fade waits for the test.
    ColorFaderBase* ImageFader(float duration, Color from, Color to) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Hint");
        go->transform()->SetParent(canvas->transform());
        image = go->AddComponent<Image>();
        image->color = from;
        auto* fader = go->AddComponent<ColorFaderBase>();
        fader->graphic = Ref<Graphic>(image);
        // With the automatic start off, a fade begins only at BeginFade(), so the tests control
        // which frame is its first.
        fader->fadeOnStart = false;
        fader->duration = duration;
        fader->targetColor = to;
        // The count lives in the fixture and shows both a missing and a repeated finish.
        fader->onFinished.AddListener(Action<>([this] { ++finished; }));
        return fader;
    }

    Image* image = nullptr;
    int finished = 0;
};

TEST_F(FaderTest, AFadeStepsOncePerFrameAndEndsOnTheTarget) {
    const Color black = Color::black(), white = Color::white();
    ColorFaderBase* fader = ImageFader(1.0f, black, white);
    Frames(1);
    fader->BeginFade();
    EXPECT_EQ(image->color, black);
    Frames(1, 0.25f);
    EXPECT_EQ(image->color, Color::Lerp(black, white, 0.25f));
    EXPECT_TRUE(fader->IsFading());
    Frames(2, 0.25f);
    EXPECT_EQ(image->color, Color::Lerp(black, white, 0.75f));
    EXPECT_EQ(finished, 0);
    // This brings the time to 0.75 + 0.3 = 1.05 s of a 1 s fade, so the fraction has to be held at
    // 1 to land on plain white.
    Frames(1, 0.3f);
    EXPECT_EQ(image->color, white) << "the fraction stops at 1";
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fader->IsFading());
    // Further frames must neither restart the fade nor report its end again.
    Frames(3, 0.25f);
    EXPECT_EQ(finished, 1);
}

TEST_F(FaderTest, ASecondFadeStartsFromTheColourReached) {
    const Color black = Color::black(), white = Color::white();
    ColorFaderBase* fader = ImageFader(1.0f, black, white);
    Frames(1);
    fader->BeginFade();
    Frames(2, 0.25f);
    const Color reached = image->color;
    fader->targetColor = Color(1, 0, 0, 1);
    // Half the fade has passed, so the new one starts from the grey reached. It takes its own full
    // second: after two frames it is halfway from that grey to red, and two more end it.
    fader->BeginFade();
    EXPECT_EQ(fader->startColor, reached);
    Frames(2, 0.25f);
    EXPECT_EQ(image->color, Color::Lerp(reached, Color(1, 0, 0, 1), 0.5f));
    Frames(2, 0.25f);
    EXPECT_EQ(finished, 1) << "the first fade was stopped, not finished";
}

TEST_F(FaderTest, AFadeOfNoDurationEndsInsideBeginFade) {
    ColorFaderBase* fader = ImageFader(0.0f, Color::black(), Color(0, 1, 0, 1));
    Frames(1);
    // No frame runs between this call and the checks, so the target colour and the finish must
    // both come from the call itself.
    fader->BeginFade();
    EXPECT_EQ(image->color, Color(0, 1, 0, 1));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fader->IsFading());
}

TEST_F(FaderTest, FadesOnStartAndFadesSprites) {
    GameObject* go = GameObject::Create("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->color = Color(1, 1, 1, 1);
    // fadeOnStart keeps its default here, and the fade begins without a call to BeginFade().
    auto* fader = go->AddComponent<SpriteRendererColorFader>();
    fader->spriteRenderer = Ref(sprite);
    fader->targetColor = Color(1, 1, 1, 0);
    fader->duration = 0.5f;
    Frames(1, 0.25f);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 1)) << "the first frame of a fade leaves the colour";
    // This is 0.25 s of a 0.5 s fade, so alpha is halfway, at 0.5; the next frame completes it.
    Frames(1, 0.25f);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0.5f));
    Frames(1, 0.25f);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0));
}

TEST_F(FaderTest, NothingToFadeLeavesARunningFade) {
    // No sprite renderer is assigned, so BeginFade() has nothing to colour and does not start.
    auto* bare = GameObject::Create("Bare")->AddComponent<SpriteRendererColorFader>();
    Frames(1);
    bare->BeginFade();
    EXPECT_FALSE(bare->IsFading());

    ColorFaderBase* fader = ImageFader(1.0f, Color::black(), Color::white());
    Frames(1);
    fader->BeginFade();
    Frames(1, 0.25f);
    // The image goes while its fader stays. The fade must stop on the next frame without touching
    // the image, and it does not count as finished.
    Object::DestroyImmediate(image);
    Frames(1, 0.25f);
    EXPECT_FALSE(fader->IsFading()) << "a fade whose graphic went ends";
    EXPECT_EQ(finished, 0);
}

class CurveFaderTest : public testing_support::WorldTest {
protected:
    // The grading is added before the fader because the fader looks for it on its own object in
    // Awake. It starts disabled so that the test can see the fader enable it.
    CurveFader* Fader(float start, float target, AnimationCurve curve) {
        GameObject* go = GameObject::Create("Camera");
        grading = go->AddComponent<ColorGrading>();
        grading->blendAmount = start;
        grading->set_enabled(false);
        auto* fader = go->AddComponent<CurveFader>();
        fader->targetValue = target;
        fader->duration = 1.0f;
        fader->curve = std::move(curve);
        return fader;
    }

    ColorGrading* grading = nullptr;
};

TEST_F(CurveFaderTest, TheCurveShapesTheBlendBetweenStartAndTarget) {
    // The blend is start + (target - start) * curve value. For the downward case a quarter gives 1
    // + (0.2 - 1) * 0.25 = 0.8, and half gives 0.6. The empty curve contributes 0, so the blend
    // stays at 0.3 during the fade and still ends on the target of 1.
    struct Case {
        const char* name;
        AnimationCurve curve;
        float start, target;
        float atQuarter, atHalf;
    } cases[] = {
        {"linear up", AnimationCurve::Linear(0, 0, 1, 1), 0.0f, 1.0f, 0.25f, 0.5f},
        {"linear down", AnimationCurve::Linear(0, 0, 1, 1), 1.0f, 0.2f, 0.8f, 0.6f},
        {"an empty curve holds the start", AnimationCurve(), 0.3f, 1.0f, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world must exist before Fader() is called, since the objects have to be created in
        // the world that the steps below advance.
        World fresh;
        // No fixed steps: Start runs with the frame's time, not a fixed step's.
        Time::set_fixedDeltaTime(10.0f);
        CurveFader* fader = Fader(c.start, c.target, c.curve);
        EXPECT_EQ(fader->target.get(), grading) << "found on Awake";
        fresh.Step(0.25f);
        EXPECT_TRUE(grading->enabled());
        EXPECT_FLOAT_EQ(fader->startValue, c.start);
        // Each step shows the time measured at the one before.
        fresh.Step(0.25f);
        EXPECT_FLOAT_EQ(grading->blendAmount, c.start);
        fresh.Step(0.25f);
        EXPECT_NEAR(grading->blendAmount, c.atQuarter, 1e-5f);
        fresh.Step(0.25f);
        EXPECT_NEAR(grading->blendAmount, c.atHalf, 1e-5f);
        // This runs past the one-second duration, so the end value is set exactly and needs no
        // tolerance, whatever the curve says.
        fresh.Run(4, 0.25f);
        EXPECT_FLOAT_EQ(grading->blendAmount, c.target) << "ends exactly on the target";
    }
}

TEST_F(CurveFaderTest, WithoutATargetNothingHappens) {
    // The object has no grading component, so the lookup finds nothing and the frames run with an
    // empty target.
    auto* fader = GameObject::Create("Plain")->AddComponent<CurveFader>();
    Frames(10);
    EXPECT_FALSE(fader->target);
}

}  // namespace
