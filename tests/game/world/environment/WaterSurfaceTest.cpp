// The water under the real engine loop, drawn headless: an orthographic
// camera at z = -10 seeing 10 units of height on a 320x240 screen (24
// pixels a unit, the origin at the centre), the event system with a physics
// ray caster, the pointer input manager and scripted touches. The water is
// 7 x 10 units hanging from y = 4 (a 25 x 50 field), with a splash prefab of
// the three named children.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/ShaderIds.h"
#include "game/metadata/MetadataRegistry.h"
#include "game/world/environment/WaterMarker.h"
#include "game/world/environment/WaterShaders.h"
#include "game/world/environment/WaterSurface.h"
#include "support/OffscreenRender.h"
#include "support/TempDataFolder.h"

using namespace engine;
using game::WaterSurface;

namespace {

// Follows from the set-up below, 240 pixels over twice the orthographic size of 5. A change to the
// resolution or the camera must be carried over here, or the scripted touches land in the wrong
// place.
constexpr float kPixelsPerUnit = 24.0f;
// The pool stands at this height and the water hangs down from it, so the tests give heights as
// kTop minus a depth: the middle is kTop - 5 = -1.
constexpr float kTop = 4.0f;

// The fixture sets up the camera, input and controller, and each test then makes its own water
// with MakeWater, because the marker count and the moment of enabling differ between tests.
class WaterSurfaceTest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip inside the base set-up returns from that function alone. Without this check the
        // scene would still be built after it.
        if (IsSkipped()) return;
        Screen::SetResolution(320, 240, false);
        Input::set_touchBuild(true);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        cam->AddComponent<PhysicsRaycaster>();
        cam->AddComponent<game::GameCamera>();
        GameObject* es = GameObject::Create("Event System");
        EventSystem::set_current(es->AddComponent<EventSystem>());
        input = es->AddComponent<game::PointerInputManager>();
        controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    }

    // World units to pixels, with y upwards: (0, -1) becomes (160, 96). The function shares its
    // name with the engine's Screen class, but Screen::SetResolution above still finds the class,
    // since a lookup before :: ignores functions.
    static Vector2 Screen(float x, float y) { return Vector2(160, 120) + Vector2(x, y) * kPixelsPerUnit; }

    GameObject* SplashPrefab() {
        GameObject* splash = GameObject::Create("Splash");
        // Far outside the view, so the prefab itself can't be seen among the splashes over the
        // water.
        splash->transform()->set_position({100, 100, 0});
        // The children take their names from WaterSurface's own constants, so the prefab keeps
        // matching if those change. Each of the three carries one particle system, which is where
        // the 3 in the tests' renderer counts comes from.
        for (const char* name : {WaterSurface::kSplashLeft, WaterSurface::kSplashRight}) {
            GameObject* side = GameObject::Create(name);
            side->transform()->SetParent(splash->transform(), false);
            side->AddComponent<ParticleSystem>();
        }
        GameObject* emitter = GameObject::Create(WaterSurface::kSplashEmitter);
        emitter->transform()->SetParent(splash->transform(), false);
        auto* system = emitter->AddComponent<ParticleSystem>();
        system->main.looping = false;
        system->main.duration = 0.5f;
        return splash;
    }

    // The water and what the scene gives it; enabled when `enable` is set.
    WaterSurface* MakeWater(int markers = 0, bool enable = true) {
        // The parent is required: a water without one is never set up, as a test below shows.
        GameObject* pool = GameObject::Create("Pool");
        pool->transform()->set_position({0, kTop, 0});
        GameObject* go = GameObject::Create("Water");
        // Held inactive while it is put together. Otherwise adding WaterSurface would enable it at
        // once, before its shaders, prefab and children are in place.
        go->SetActive(false);
        go->transform()->SetParent(pool->transform(), false);
        go->AddComponent<MeshFilter>();
        auto* renderer = go->AddComponent<MeshRenderer>();
        // Surface first and back second, one material for each of the mesh's two submeshes.
        renderer->sharedMaterials = {Ref(World::current().Create<Material>(game::WaterShaders::Surface())),
                                     Ref(World::current().Create<Material>(game::WaterShaders::Back()))};
        go->AddComponent<MeshCollider>();
        auto* water = go->AddComponent<WaterSurface>();
        water->simulationShader = Ref(game::WaterShaders::Simulation());
        water->clearShader = Ref(game::WaterShaders::Clear());
        water->splashPrefab = Ref(SplashPrefab());
        Child(go, WaterSurface::kSplashContainer);
        GameObject* container = Child(go, WaterSurface::kMarkerContainer);
        for (int i = 0; i < markers; ++i) {
            GameObject* marker = Child(container, "Marker");
            // World positions: marker i is at x = -2 + i, two units below the top. The slot test
            // works out its expected coordinates from these.
            marker->transform()->set_position({-2.0f + float(i), kTop - 2, 0});
            marker->AddComponent<game::WaterMarker>();
        }
        GameObject* background = Child(Child(go, "Background"), "Surface");
        background->AddComponent<MeshFilter>()->sharedMesh = Ref(MakeQuad());
        background->AddComponent<MeshRenderer>()->set_sharedMaterial(
            World::current().Create<Material>(game::WaterShaders::Background()));
        Child(go, WaterSurface::kColliderChild)->AddComponent<BoxCollider>();
        if (enable) {
            go->SetActive(true);
            // Brings the new colliders' positions to the physics scene now, so a touch can hit the
            // water before another frame has run.
            Physics::SyncTransforms();
        }
        return water;
    }

    // Keeps the child's local transform, so it sits at its parent's origin, and returns it so that
    // calls can be nested, as for the background above.
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // The field's strength at a texel of the newest state, 0..255.
    static int Field(const WaterSurface* water, int x, int y) {
        return int(TexturePixel(water->currentTexture(), x, y).r);
    }

    // Slots held by fingers, by slot.
    static std::vector<int> HeldSlots(const WaterSurface* water) {
        // Sorted by slot, because the map is keyed by pointer and its order says nothing about the
        // slots.
        std::vector<int> slots;
        for (const auto& [pointer, slot] : water->activeTouches) slots.push_back(slot);
        std::sort(slots.begin(), slots.end());
        return slots;
    }

    Camera* camera = nullptr;
    game::PointerInputManager* input = nullptr;
    game::GameController* controller = nullptr;
    testing_support::TempDataFolder data;
    // Uses the base fixture's world, which exists by now because a base class is constructed
    // before the members of a derived one.
    InputDriver driver{world, 1.0f / 60.0f};
};

// The 10 units get 50 rows, five to a unit. So 1.5 units give 7.5 and round to 8, while 2.5 give
// 12.5 and go to 12: halves round to the even number. The results stay within 2 and 256.
TEST(WaterSurfaceSizes, TheGridFollowsTheSizeWithinItsLimitsAndTheHeightIsRemapped) {
    struct Case {
        Vector2 size;
        int x, y;
    };
    const Case cases[] = {
        {{7, 10}, 25, 50}, {{100, 100}, 256, 256}, {{0.1f, 0.1f}, 2, 2}, {{7, 1.5f}, 25, 8}, {{7, 2.5f}, 25, 12}};
    World world;
    GameObject* go = GameObject::Create("Water");
    auto* water = go->AddComponent<WaterSurface>();
    for (const Case& c : cases) {
        water->size = c.size;
        water->ComputeResolution();
        // The second call must give the same grid, so the result has to come from the size and not
        // build on the call before.
        water->ComputeResolution();
        EXPECT_EQ(water->resolutionX, c.x) << c.size.x;
        EXPECT_EQ(water->resolutionY, c.y) << c.size.y;
    }
    EXPECT_FLOAT_EQ(WaterSurface::RemapHeight(1), 1.0f);
    EXPECT_NEAR(WaterSurface::RemapHeight(0), 0.000293f, 1e-6f);
    EXPECT_FLOAT_EQ(WaterSurface::RemapHeight(0.5f), 0.359375f);
}

TEST_F(WaterSurfaceTest, SetUpTheWaterBuildsItsMeshesAndAdvancesTheFieldEveryFrame) {
    WaterSurface* water = MakeWater();
    ASSERT_TRUE(water->meshFilter);
    Mesh* mesh = water->meshFilter->sharedMesh.get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(water->meshCollider->sharedMesh(), water->colliderMesh.get());
    const auto* box = water->transform()->Find(WaterSurface::kColliderChild)->GetComponent<BoxCollider>();
    // The box hangs from the water's origin at its top edge, so its centre is half of the 10 units
    // below.
    EXPECT_EQ(box->center(), Vector3(0, -5, 0));
    EXPECT_EQ(box->size(), Vector3(7, 10, 0.05f));
    EXPECT_EQ(water->currentState, 1) << "set-up runs one step";
    const float start = water->scrollPhase;
    // Even, so a pair of states that take turns ends on the one set-up left. The phase gains 2/50
    // a frame, 1.2 in all, so it also wraps round past 1.
    const int n = 30;
    Frames(n);
    EXPECT_EQ(water->currentState, 1);
    EXPECT_NEAR(water->scrollPhase, std::fmod(start + 2.0f * n / 50.0f, 1.0f), 1e-4f);
    const Material* surface = water->materials[0].get();
    EXPECT_EQ(surface->GetTexture(game::ShaderIds::Get(0)), water->currentTexture());
    EXPECT_FLOAT_EQ(surface->GetFloat(game::ShaderIds::Get(45)), 1.0f / 25.0f);
    MaterialPropertyBlock block;
    water->backgroundRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(game::ShaderIds::Get(42)), water->currentTexture());
    // Left, right, top and bottom of the water in world units: 7 wide around x = 0, and from 4
    // down to -6.
    EXPECT_EQ(block.GetVector(game::ShaderIds::Get(44)), Vector4(-3.5f, 3.5f, kTop, kTop - 10));
    // Six touch slots, each with a splash of three particle systems.
    EXPECT_EQ(water->extraRenderers.size(), 6u * 3u) << "every splash's particle renderers";
}

// The buttons are pressed as an inspector presses them: found by their
// label, their method called through the registry by name.
TEST_F(WaterSurfaceTest, TheInspectorButtonsMakeTheMaterialPairAndSwitchTheDebugViews) {
    WaterSurface* water = MakeWater();
    water->surfaceShader = Ref(game::WaterShaders::Surface());
    water->backShader = Ref(game::WaterShaders::Back());
    const auto fields = game::MetadataRegistry::GetFieldMetadata(WaterSurface::StaticType());
    // Finds the button by its label and calls the method it names, which takes no arguments. The
    // ASSERT inside leaves just the lambda, not the test. Falling out of the loop is a failure, so
    // a renamed label can't pass unnoticed.
    auto press = [&](const std::string& label) {
        for (const auto& f : fields)
            if (f.button && f.button->label == label) {
                const MethodInfo* method = WaterSurface::StaticType().FindMethod(f.button->method, 0);
                ASSERT_NE(method, nullptr) << label;
                method->Invoke(*water);
                return;
            }
        ADD_FAILURE() << "no button " << label;
    };
    press("Force Material Update");
    ASSERT_EQ(water->materials.size(), 2u);
    EXPECT_EQ(water->materials[0]->shader(), game::WaterShaders::Surface());
    EXPECT_EQ(water->materials[1]->shader(), game::WaterShaders::Back());
    EXPECT_EQ(water->GetComponent<MeshRenderer>()->sharedMaterials, water->materials);
    EXPECT_EQ(water->materials[1]->GetColor(game::ShaderIds::Get(49)), water->colors.colorA);
    struct Step {
        const char* button;
        bool alpha, background;
    };
    // The order matters: each row checks both keywords, so showing the background must also switch
    // off the alpha view left on by the row before.
    const Step steps[] = {
        {"Debug Show Alpha", true, false}, {"Debug Show Background", false, true}, {"Hide Debug", false, false}};
    for (const Step& step : steps) {
        press(step.button);
        for (const auto& m : water->materials) {
            EXPECT_EQ(m->IsKeywordEnabled(WaterSurface::kShowAlphaKeyword), step.alpha) << step.button;
            EXPECT_EQ(m->IsKeywordEnabled(WaterSurface::kShowBackgroundKeyword), step.background) << step.button;
        }
    }
    // The button replaced the materials, so the new ones must be given the field's texture again
    // as the frames run.
    Frames(2);
    EXPECT_EQ(water->materials[0]->GetTexture(game::ShaderIds::Get(0)), water->currentTexture());
}

TEST_F(WaterSurfaceTest, ATouchMakesARippleThatSpreadsAndDecays) {
    WaterSurface* water = MakeWater();
    Frames(2);
    // The water's middle: texel (12, 25) of the 25 x 50 field, its height
    // remapped.
    const Vector2 middle = Screen(0, kTop - 5);
    // The remapped half height is 0.359375, so the row is int(17.97) = 17, not 25. The rows
    // sampled further on are then 11 and 7.
    const int row = int(WaterSurface::RemapHeight(0.5f) * 50);
    EXPECT_EQ(Field(water, 12, row), 0);
    driver.Down(0, middle);
    driver.Frames(3);
    EXPECT_GT(Field(water, 12, row), 200) << "under the finger";
    // Three frames are too few for the ripple to cross ten texels.
    EXPECT_EQ(Field(water, 12, row - 10), 0) << "far from it";
    driver.Up(0, middle);
    ASSERT_TRUE(HeldSlots(water).empty());

    // The front runs outwards one texel a frame and weakens as it goes.
    int peakAtSix = 0, peakAtTen = 0, firstAtTen = -1;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        peakAtSix = std::max(peakAtSix, Field(water, 12, row - 6));
        const int ten = Field(water, 12, row - 10);
        if (ten > 0 && firstAtTen < 0) firstAtTen = frame;
        peakAtTen = std::max(peakAtTen, ten);
    }
    EXPECT_GT(peakAtSix, 0);
    EXPECT_GT(firstAtTen, 3) << "the ripple needs time to get there";
    EXPECT_GT(peakAtTen, 0);
    EXPECT_LT(peakAtTen, peakAtSix) << "it decays as it spreads";
    EXPECT_LT(Field(water, 12, row), 20) << "the middle calms";
    Frames(200);
    // Samples every seventh row and every fourth column, enough to find a remaining ripple without
    // reading all 1250 texels.
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 25; x += 4) EXPECT_EQ(Field(water, x, y), 0) << x << "," << y;
}

// Markers fill the six slots from the bottom, so two of them take 0 and 1 and leave 2 to 5 for
// fingers.
TEST_F(WaterSurfaceTest, FingersTakeTheFreeSlotsAboveTheMarkers) {
    WaterSurface* water = MakeWater(2);
    EXPECT_EQ(water->markerCount, 2);
    EXPECT_EQ(water->FreeSlotCount(), 4);
    EXPECT_GE(water->touchSlots[0].x, 0.0f);
    // Marker 0 is at x = -2, 1.5 units in from the left edge at -3.5. It is 2 units below the top,
    // so its height is 0.8 of the water's before remapping.
    EXPECT_NEAR(water->touchSlots[0].x, 1.5f / 7.0f, 1e-5f);
    EXPECT_NEAR(water->touchSlots[0].y, WaterSurface::RemapHeight(0.8f), 1e-5f);
    // These calls go straight to the water, without the event system, so the test picks the
    // pointer ids and the order of the presses itself.
    for (int pointer = 0; pointer < 4; ++pointer)
        EXPECT_TRUE(water->StartTouch(pointer, Screen(-2.0f + float(pointer), kTop - 3))) << pointer;
    EXPECT_EQ(HeldSlots(water), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FALSE(water->CanStartTouch());
    EXPECT_FALSE(water->StartTouch(4, Screen(0, kTop - 3))) << "a fifth finger is refused";
    EXPECT_FALSE(water->StartTouch(1, Screen(0, kTop - 3))) << "a second press changes nothing";
    EXPECT_EQ(water->activeTouches.at(1), 3);

    // A copy, because EndTouch overwrites the slot. A position of (-2, -2) marks a slot without a
    // touch on the water.
    const Vector4 held = water->touchSlots[3];
    water->EndTouch(1);
    EXPECT_EQ(water->touchSlots[3], Vector4(-2, -2, held.z, held.w)) << "the radii stay";
    EXPECT_TRUE(water->StartTouch(7, Screen(1.5f, kTop - 1)));
    // Slot 3 is the one just freed, and it goes to pointer 7: a slot's number has nothing to do
    // with the pointer's.
    EXPECT_EQ(water->activeTouches.at(7), 3);
    // x = 1.5 is 5 units in from the left edge at -3.5, and one unit below the top is 0.9 of the
    // height.
    EXPECT_NEAR(water->touchSlots[3].x, 5.0f / 7.0f, 1e-3f);
    EXPECT_NEAR(water->touchSlots[3].y, WaterSurface::RemapHeight(0.9f), 1e-3f);

    // Off the water the finger keeps its slot, inactive.
    water->UpdateTouch(3, Screen(6, 0));
    EXPECT_EQ(water->touchSlots[3].x, -2.0f);
    EXPECT_EQ(water->activeTouches.at(7), 3);
}

TEST_F(WaterSurfaceTest, FiveMarkersLeaveTwoSlotsAndBlockedInputRefusesTouches) {
    WaterSurface* water = MakeWater(5);
    // Four markers count at most, so two of the six slots are left for fingers however many
    // markers the scene has.
    EXPECT_EQ(water->markerCount, 4);
    EXPECT_EQ(water->FreeSlotCount(), 2);
    controller->inputBlocked = true;
    EXPECT_FALSE(water->StartTouch(0, Screen(0, 0)));
    controller->inputBlocked = false;
    EXPECT_TRUE(water->StartTouch(0, Screen(0, 0)));
    // The refused touch took no slot: the accepted one gets 4, the first above the markers.
    EXPECT_EQ(HeldSlots(water), (std::vector<int>{4}));
}

// A finger that slid onto the water lifts where the water's own up handler
// never hears it; another finger's lift in between must not take that away.
TEST_F(WaterSurfaceTest, AFingerThatSlidOntoTheWaterIsReleasedWhateverOtherFingersDo) {
    WaterSurface* water = MakeWater();
    Frames(2);
    // At x = 6 the press lands beside the water, so the slot is taken during the slide and not by
    // a press on it.
    driver.Down(0, Screen(6, -4));
    driver.MoveTo(0, Screen(0, 0), 4);
    ASSERT_EQ(water->activeTouches.count(0), 1u) << "sliding on takes a slot";
    EXPECT_TRUE(input->PointerUp.listenerCount() > 0);
    driver.Down(1, Screen(-2, 0));
    EXPECT_EQ(water->activeTouches.count(1), 1u);
    driver.Up(1, Screen(-2, 0));
    EXPECT_EQ(water->activeTouches.count(1), 0u);
    EXPECT_EQ(water->activeTouches.count(0), 1u);
    driver.Up(0, Screen(0, 0));
    EXPECT_TRUE(water->activeTouches.empty()) << "the slid-on finger's slot is freed";
    EXPECT_EQ(water->touchSlots[0].x, -2.0f);
    // Once the last finger has gone, the water must have taken its listener off the manager, or
    // listeners would pile up from touch to touch.
    EXPECT_EQ(input->PointerHeld.listenerCount(), 0u);

    // Sliding off frees the slot too.
    driver.Down(2, Screen(0, 0));
    driver.MoveTo(2, Screen(6, -4), 4);
    EXPECT_TRUE(water->activeTouches.empty());
    driver.Up(2, Screen(6, -4));
}

TEST_F(WaterSurfaceTest, DisablingWithAFingerHeldAndEnablingAgainWorks) {
    WaterSurface* water = MakeWater();
    driver.Down(0, Screen(0, 0));
    driver.Frames(2);
    ASSERT_EQ(water->activeTouches.size(), 1u);
    ASSERT_TRUE(water->IsSplashPlaying(water->activeTouches.at(0)));
    water->set_enabled(false);
    EXPECT_TRUE(water->activeTouches.empty());
    EXPECT_EQ(input->PointerHeld.listenerCount(), 0u);
    driver.Frames(2);
    // The splash objects are destroyed with the disabling, so the references left in the list must
    // read as empty.
    for (const auto& splash : water->splashes) EXPECT_FALSE(splash);

    water->set_enabled(true);
    driver.Frames(2);
    // This finger's touch already ended when the water was disabled. Its late lift finds no slot
    // to free, and the log checks at the end show that it causes no error.
    driver.Up(0, Screen(0, 0));
    driver.Down(1, Screen(1, 1));
    driver.Frames(2);
    ASSERT_EQ(water->activeTouches.count(1), 1u);
    const int slot = water->activeTouches.at(1);
    EXPECT_TRUE(water->IsSplashPlaying(slot)) << "the splashes were made again";
    // The splash root follows the finger to x = 1. The tolerance is a little over one pixel.
    EXPECT_NEAR(water->splashRoots[size_t(slot)]->position().x, 1.0f, 0.05f);
    // Still 18 and not 36: the renderers of the destroyed splashes are dropped before the new ones
    // are added, and none of those listed is dead.
    EXPECT_EQ(water->extraRenderers.size(), 6u * 3u);
    for (const auto& r : water->extraRenderers) EXPECT_TRUE(r);
    driver.Up(1, Screen(1, 1));
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
    EXPECT_EQ(CountLogs(LogType::Error, ""), 0);
}

TEST_F(WaterSurfaceTest, AWaterWithoutAParentIsNeverSetUpAndAMissingChildIsNamed) {
    WaterSurface* water = MakeWater(0, false);
    // The parent goes while the water is still inactive, so the activation that follows is the
    // first one and finds none.
    water->transform()->SetParent(nullptr, true);
    water->gameObject()->SetActive(true);
    EXPECT_FALSE(water->meshFilter);
    EXPECT_FALSE(water->simulationMaterial);
    // Passes if the touch is refused or if it is accepted with its slot left inactive. The slot is
    // read only after an accepted touch, since && stops at the first false.
    EXPECT_FALSE(water->StartTouch(0, Screen(0, 0)) && water->touchSlots[0].x >= 0);
    Frames(2);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);

    WaterSurface* bare = MakeWater(0, false);
    // Destroyed at once, so the container is already gone when the next line activates the water
    // and set-up looks for it.
    Object::DestroyImmediate(bare->transform()->Find(WaterSurface::kMarkerContainer)->gameObject());
    bare->gameObject()->SetActive(true);
    // No exception had been logged before this second water, so the single one counted comes from
    // its set-up, and its text has to name the child that is missing.
    EXPECT_EQ(CountLogs(LogType::Exception, "marker container child \"Markers\""), 1);
}

}  // namespace
