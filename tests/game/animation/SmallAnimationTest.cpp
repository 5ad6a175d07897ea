/*
 * Exercises small visual components one at a time: spinning, growing, texture scrolling, mapped
 * turning, sprite fading, renderer toggling and mouse hints. The tests build the few objects a
 * component looks for, step frames of chosen length or raise events by hand, and read the
 * transform, material or colour that results. Missing collaborators are tested too, mostly by
 * counting logged exceptions. The mouse tests also depend on the static input mode and the screen
 * size, which their fixture sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/animation/ConstantRotator.h"
#include "game/animation/MappedZRotation.h"
#include "game/animation/MouseGesture.h"
#include "game/animation/RendererToggle.h"
#include "game/animation/ScaleInAnimator.h"
#include "game/animation/SpriteColorBlend.h"
#include "game/animation/UvScroller.h"
#include "game/framework/GameController.h"
#include "game/framework/IPathWalker.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class SmallAnimationTest : public testing_support::WorldTest {};

TEST_F(SmallAnimationTest, TheRotatorSpinsAboutWorldZ) {
    GameObject* parent = GameObject::Create("Tilted");
    parent->transform()->set_rotation(Quaternion::Euler(90, 0, 0));
    GameObject* go = GameObject::Create("Wheel");
    // The local rotation stays at identity, so the wheel takes on the parent's tilt and its own z
    // axis no longer matches the world's.
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<ConstantRotator>()->speed = 90;
    // 90 degrees a second for 2 * 0.25 s is 45 degrees.
    Frames(2, 0.25f);
    const Vector3 right = go->transform()->right();
    const Vector3 up = go->transform()->up();
    EXPECT_NEAR((right - Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0)).magnitude(), 0, 1e-4f) << right;
    // The tilt has laid the wheel's up along the world z axis, so a spin about world z leaves it
    // unchanged, while a spin about the wheel's own z would swing it away.
    EXPECT_NEAR((up - Quaternion::Euler(90, 0, 0) * Vector3::up()).magnitude(), 0, 1e-4f)
        << "45 degrees about world z, whatever the parent: " << up;
}

TEST_F(SmallAnimationTest, TheScaleInGrowsOnceAndAgainOnRestart) {
    GameObject* go = GameObject::Create("Pop");
    auto* scaleIn = go->AddComponent<ScaleInAnimator>();
    scaleIn->toScale = {2, 2, 2};
    Frames(1, 0.25f);
    // Growth is linear from zero: a quarter of the default one second gives 0.25 * 2 = 0.5.
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    Frames(5, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2)) << "clamped at the end";
    scaleIn->Restart();
    // Restart sets the scale to zero at once, without waiting for a frame.
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero());
    Frames(2, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));

    scaleIn->duration = 0;
    scaleIn->Restart();
    // Elapsed time and duration are both zero here, so a plain division would be 0 / 0.
    Frames(1, 0.0f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2)) << "no duration is no NaN";
}

TEST_F(SmallAnimationTest, TheScrollerWrapsItsOwnMaterialsOffset) {
    GameObject* go = GameObject::Create("River");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* shared = World::current().Create<Material>(Shader::Find("Unlit/Texture"));
    shared->SetTextureOffset("_MainTex", {0.99f, 0.3f});
    renderer->set_sharedMaterial(shared);
    auto* scroller = go->AddComponent<UvScroller>();
    scroller->scrollSpeed = {0.5f, -1.0f};
    // A frame of no length lets the scroller take its material instance without moving the offset.
    Frames(1, 0.0f);
    ASSERT_TRUE(scroller->material);
    EXPECT_NE(scroller->material.get(), shared) << "an instance, not the shared material";
    Frames(4, 0.25f);
    const Vector2 offset = scroller->material->GetTextureOffset("_MainTex");
    // One second at 0.5 takes 0.99 to 1.49, which wraps to 0.49.
    EXPECT_NEAR(offset.x, 0.49f, 1e-5f);
    EXPECT_FLOAT_EQ(offset.y, 0.3f) << "a negative speed leaves its axis";
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.99f, 0.3f));

    // A disabled renderer pauses the scrolling, so the offset holds through two more frames.
    renderer->set_enabled(false);
    Frames(2, 0.25f);
    EXPECT_NEAR(scroller->material->GetTextureOffset("_MainTex").x, 0.49f, 1e-5f);
}

TEST_F(SmallAnimationTest, AScrollerWithoutARendererOrMaterialFails) {
    GameObject::Create("Bare")->AddComponent<UvScroller>();
    Frames(2);
    EXPECT_EQ(CountLogs(LogType::Exception, "no renderer to scroll"), 2) << "every frame";

    GameObject* go = GameObject::Create("Short");
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(
        World::current().Create<Material>(Shader::Find("Unlit/Color")));
    // The index counts from zero, so 1 is already past the end of a renderer with a single
    // material.
    go->AddComponent<UvScroller>()->materialIndex = 1;
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "material 1 of 1"), 1);
}

class TurnSource : public MonoBehaviour {
    ENGINE_OBJECT(TurnSource, MonoBehaviour)
public:
    Event<float> onValue;
};

// The subscription finds the event by this registered name, so the string must match the one
// passed in the test below.
ENGINE_REGISTER(TurnSource) { type.Field("onValue", &TurnSource::onValue); }

TEST_F(SmallAnimationTest, EveryReportedValueAddsATurn) {
    auto* source = GameObject::Create("Crank")->AddComponent<TurnSource>();
    auto* rotation = GameObject::Create("Dial")->AddComponent<MappedZRotation>();
    rotation->valueSubscription = FloatEventSubscription(source, "onValue");
    Frames(1);
    source->onValue.Invoke(5);
    source->onValue.Invoke(5);
    // The default mapping passes values through, and equal values in a row both count: 5 + 5 = 10.
    EXPECT_NEAR(rotation->transform()->localEulerAngles().z, 10, 1e-3f);
    rotation->mapping = Mapping(0, 10, 0, -20);
    source->onValue.Invoke(15);
    // 15 is clamped to 10 and mapped to -20, so the dial goes from 10 to -10, which reads as 350.
    EXPECT_NEAR(rotation->transform()->localEulerAngles().z, 350, 1e-3f) << "mapped and clamped: -20 degrees";
}

// A path walker whose path, place and fade range the test sets.
class FakePathWalker : public MonoBehaviour, public IPathWalker {
    ENGINE_OBJECT(FakePathWalker, MonoBehaviour)
public:
    float parameter = 0.0f;
    // Empty means that the hill does not fade at its edges.
    std::optional<Vector2> fadeRange;
    Event<> changed;

    // Speed and direction are fixed because only the path parameter, the fade range and the change
    // event are varied here.
    float GetSpeed() const override { return 0.0f; }
    int GetDirection() const override { return 1; }
    float GetPathParameter() const override { return parameter; }
    Event<>& SplineChangedEvent() override { return changed; }
    std::optional<Vector2> GetEdgeFadeRange() const override { return fadeRange; }
};

ENGINE_REGISTER(FakePathWalker) {}

TEST_F(SmallAnimationTest, TheWalkersSpriteFadesTowardsTheEndsOfAFadingHill) {
    GameObject* go = GameObject::Create("Walker");
    auto* walker = go->AddComponent<FakePathWalker>();
    // The blend is given no sprite reference; it finds the sprite through this child name.
    GameObject* child = GameObject::Create(SpriteColorBlend::kSpriteChildName);
    child->transform()->SetParent(go->transform());
    auto* sprite = child->AddComponent<SpriteRenderer>();
    const Color own(1, 1, 1, 1), fade(0, 0, 0, 1);
    sprite->color = own;
    auto* blend = go->AddComponent<SpriteColorBlend>();
    blend->fadeColor = fade;
    walker->fadeRange = Vector2(0.2f, 0.6f);
    Frames(1);
    ASSERT_TRUE(blend->isActive);
    // The middle of 0.2 and 0.6. The sprite has its own colour there and the fade colour at both
    // ends, so 0.3 and 0.5 each lie halfway, and values outside the range are clamped to the fade
    // colour.
    EXPECT_FLOAT_EQ(blend->midParameter, 0.4f);
    struct Case {
        float parameter;
        Color shown;
    } cases[] = {{0.0f, fade},
                 {0.2f, fade},
                 {0.3f, Color::Lerp(fade, own, 0.5f)},
                 {0.4f, own},
                 {0.5f, Color::Lerp(own, fade, 0.5f)},
                 {0.9f, fade}};
    for (const Case& c : cases) {
        walker->parameter = c.parameter;
        Frames(1);
        EXPECT_EQ(sprite->color, c.shown) << c.parameter;
    }

    walker->fadeRange.reset();
    // The blend reads the range again on this event and restores the colour immediately, before
    // another frame runs.
    walker->changed.Invoke();
    EXPECT_FALSE(blend->isActive);
    EXPECT_EQ(sprite->color, own) << "a hill without edge fade gives the sprite its colour back";
    // At 0 an active blend would show the full fade colour, so this proves that the frame update
    // is off as well.
    walker->parameter = 0.0f;
    Frames(1);
    EXPECT_EQ(sprite->color, own);

    Object::DestroyImmediate(blend);
    EXPECT_EQ(walker->changed.listenerCount(), 0u) << "no listener left on a destroyed blend";
}

TEST_F(SmallAnimationTest, AColourBlendNeedsAWalkerAndASprite) {
    GameObject::Create("Nothing")->AddComponent<SpriteColorBlend>();
    GameObject* go = GameObject::Create("NoWalker");
    // This object has no sprite child, so the reference is set directly to get past the sprite
    // check and reach the missing walker.
    go->AddComponent<SpriteColorBlend>()->spriteRenderer = Ref(go->AddComponent<SpriteRenderer>());
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "no sprite to tint"), 1);
    EXPECT_EQ(CountLogs(LogType::Exception, "no walker on the object"), 1);
}

TEST_F(SmallAnimationTest, TheToggleHidesItsRendererWhileHillsAreShapedOrHighlighted) {
    GameObject* holder = GameObject::Create("Game Controller");
    // The toggle finds the controller by tag and its renderer by child name, so the objects need
    // exactly these constants.
    holder->set_tag(RendererToggle::kGameControllerTag);
    auto* controller = holder->AddComponent<GameController>();
    GameObject* go = GameObject::Create("Marker");
    GameObject* child = GameObject::Create(RendererToggle::kChildName);
    child->transform()->SetParent(go->transform());
    auto* renderer = child->AddComponent<SpriteRenderer>();
    auto* toggle = go->AddComponent<RendererToggle>();
    Frames(1);
    ASSERT_EQ(toggle->targetRenderer.get(), renderer);
    struct Step {
        Event<>* event;
        // Hiding and showing alternate, so every event has to change the state left by the step
        // before it.
        bool shown;
    } steps[] = {{&controller->onWalkingDisabled, false},
                 {&controller->onWalkingEnabled, true},
                 {&controller->onHillHighlighted, false},
                 {&controller->onHillHighlightCleared, true}};
    for (const Step& s : steps) {
        s.event->Invoke();
        EXPECT_EQ(renderer->enabled(), s.shown);
    }
    // The controller outlives the toggle, so listeners left behind would call into a destroyed
    // component.
    Object::DestroyImmediate(toggle);
    EXPECT_EQ(controller->onWalkingDisabled.listenerCount(), 0u);
    EXPECT_EQ(controller->onHillHighlightCleared.listenerCount(), 0u);
}

TEST_F(SmallAnimationTest, AToggleWithoutTheGameControllerFails) {
    GameObject* go = GameObject::Create("Marker");
    // The child is present, so the lookup that fails is the one for the controller.
    GameObject::Create(RendererToggle::kChildName)->transform()->SetParent(go->transform());
    go->AddComponent<RendererToggle>();
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "no object tagged GameController"), 1);
}

class MouseGestureTest : public testing_support::WorldTest {
protected:
    // The touch setting is static and outlasts the test, so its value is kept here and put back by
    // the destructor.
    MouseGestureTest() : touchBuild_(Input::touchBuild()) {
        Input::set_touchBuild(false);
        Screen::SetResolution(1000, 500, false);
    }
    ~MouseGestureTest() override { Input::set_touchBuild(touchBuild_); }

    template <class G>
    G* Hint() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Hint");
        go->transform()->SetParent(canvas->transform());
        image = go->AddComponent<Image>();
        // The channels differ from each other, so a fade that touched more than the alpha would
        // show.
        image->color = Color(1, 0.5f, 0, 1);
        auto* hint = go->AddComponent<G>();
        hint->duration = 0.5f;
        return hint;
    }

    // Belongs to the latest hint made; in the loop below it points into that case's world.
    Image* image = nullptr;

private:
    bool touchBuild_;
};

TEST_F(MouseGestureTest, EachHintFadesOnItsOwnGesture) {
    // The drag covers 200 of 1000 pixels, a fifth of the screen's width.
    const Vector2 start(500, 250), still(500, 250), fifth(700, 250);
    struct Case {
        const char* name;
        bool hold;
        Vector2 to;
        bool fades;
    } cases[] = {
        {"a tap fades the tap hint", false, still, true},
        {"a drag does not", false, fifth, false},
        {"a drag fades the hold hint", true, fifth, true},
        {"a tap does not", true, still, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own world, so that no earlier hint or image reacts to the gesture.
        World fresh;
        Screen::SetResolution(1000, 500, false);
        MouseGestureBase* hint = c.hold ? static_cast<MouseGestureBase*>(Hint<MouseHoldGesture>())
                                        : static_cast<MouseGestureBase*>(Hint<MouseTapGesture>());
        // A first step without input lets the hint start before the button goes down. Press, move
        // and release then get a step each, so that the hint sees them as separate states.
        fresh.Step(1.0f / 60.0f);
        InputInjector::MouseMove(start);
        InputInjector::MouseButton(0, true);
        fresh.Step(0.1f);
        InputInjector::MouseMove(c.to);
        fresh.Step(0.1f);
        InputInjector::MouseButton(0, false);
        fresh.Step(0.1f);
        EXPECT_EQ(hint->triggered, c.fades);
        // Runs well past the 0.5 s duration, so a triggered fade has ended and the hint has
        // disabled itself.
        fresh.Run(10, 0.1f);
        EXPECT_EQ(image->color.a, c.fades ? 0.0f : 1.0f);
        EXPECT_EQ(image->color.r, 1.0f) << "only the alpha fades";
        EXPECT_EQ(hint->enabled(), !c.fades);
    }
}

TEST_F(MouseGestureTest, AHintWithoutAGraphicSwitchesItselfOff) {
    auto* hint = GameObject::Create("Bare")->AddComponent<MouseTapGesture>();
    // Already off when AddComponent returns; no frame has run.
    EXPECT_FALSE(hint->enabled());
}

TEST_F(MouseGestureTest, TheFadeTakesItsDuration) {
    auto* hint = Hint<MouseTapGesture>();
    Frames(1);
    InputInjector::MouseMove({10, 10});
    InputInjector::MouseButton(0, true);
    Frames(1, 0.1f);
    InputInjector::MouseButton(0, false);
    Frames(1, 0.1f);
    // Each 0.1 s step takes 0.1 / 0.5 = 0.2 off the alpha, and the release frame already counts:
    // 0.8, then 0.4 after two more, and 0 after five steps in all.
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5f) << "the first step is the trigger's frame";
    Frames(2, 0.1f);
    EXPECT_NEAR(image->color.a, 0.4f, 1e-5f);
    EXPECT_TRUE(hint->enabled());
    Frames(2, 0.1f);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(hint->enabled());
}

}  // namespace
