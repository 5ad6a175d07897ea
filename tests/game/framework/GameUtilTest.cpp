/*
 * Pins down the results of a set of static helpers, mostly at their edges: integer wrap-around,
 * reversed bounds, NaN, null and destroyed objects. Number and rectangle helpers run as plain
 * tests on values, the random one with a world of its own. Helpers that need objects, cameras,
 * physics or the log run in a fixture with a world, whose orthographic camera at z -10 keeps the
 * expected numbers easy to work out. A few small types near the top exist to be described,
 * compared by type or called by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/framework/GameUtil.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameUtil;

namespace gameutiltest {
enum class Weather { Calm = 0, Storm = 1, Hail = 2 };
}  // namespace gameutiltest

// The third value marks a member; Calm and Storm leave it out and count as unmarked. The macro
// stands at file scope and spells out the enum's full name, which needs a named namespace around
// it.
ENGINE_ENUM(gameutiltest::Weather, {"Calm", 0}, {"Storm", 1}, {"Hail", 2, true})

namespace {

TEST(GameUtilEnumTest, MarkedMembersAreTheObsoleteOnes) {
    using gameutiltest::Weather;
    EXPECT_FALSE(GameUtil::IsEnumMemberMarked(Weather::Storm));
    EXPECT_TRUE(GameUtil::IsEnumMemberMarked(Weather::Hail));
    EXPECT_FALSE(GameUtil::IsEnumMemberMarked(Weather(7))) << "a value that names no member is unmarked";
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Has no behaviour; its type name is what the path descriptions print in brackets.
class DescribedPart : public MonoBehaviour {
    ENGINE_OBJECT(DescribedPart, MonoBehaviour)
};

// An asset is neither a component nor a game object, so it has no path in a hierarchy and is
// described as none.
class DescribedAsset : public ScriptableObject {
    ENGINE_OBJECT(DescribedAsset, ScriptableObject)
};

class ListenerTarget : public MonoBehaviour {
    ENGINE_OBJECT(ListenerTarget, MonoBehaviour)
public:
    void Ping() {}
};

ENGINE_REGISTER(DescribedPart) {}
ENGINE_REGISTER(DescribedAsset) {}
// Registering Ping by name is what lets FindMethod return it for the persistent call in the
// listener test.
ENGINE_REGISTER(ListenerTarget) { type.Method("Ping", &ListenerTarget::Ping); }

TEST(GameUtilNumbersTest, PowersOfTwoIn32BitArithmetic) {
    // Results stay within 32 bits. The power after 2^30 + 1 is 2^31, which reads as kIntMin in a
    // signed int, and kIntMin itself has a single bit set and so counts as a power. Zero and the
    // other negative numbers give 0.
    struct Case {
        int n;
        bool isPower;
        int next;
    } cases[] = {
        {0, false, 0},
        {1, true, 1},
        {3, false, 4},
        {5, false, 8},
        {64, true, 64},
        {65, false, 128},
        {-1, false, 0},
        {-5, false, 0},
        {kIntMin, true, kIntMin},
        {(1 << 30) + 1, false, kIntMin},
        {kIntMax, false, kIntMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GameUtil::IsPowerOfTwo(c.n), c.isPower);
        EXPECT_EQ(GameUtil::NextPowerOfTwo(c.n), c.next);
    }
}

TEST(GameUtilNumbersTest, RangesAndAngles) {
    // The bounds may come in either order and both ends count: 5 lies between 10 and 0, and 10
    // lies between 0 and 10.
    EXPECT_TRUE(GameUtil::IsBetween(5, 10, 0));
    EXPECT_TRUE(GameUtil::IsBetween(10, 0, 10));
    EXPECT_FALSE(GameUtil::IsBetween(10.5f, 0, 10));
    EXPECT_TRUE(GameUtil::IsInRange(0, Vector2(0, 1)));
    EXPECT_FLOAT_EQ(GameUtil::RangeLength(Vector2(2, 7)), 5.0f);

    // The result takes the sign of the divisor, unlike fmod: -1 mod 360 is 359, while 1 mod -360
    // is -359. A whole turn gives 0, not 360.
    struct ModCase {
        float a, b, expected;
    } mods[] = {{-1, 360, 359}, {1, -360, -359}, {725, 360, 5}, {360, 360, 0}};
    for (const ModCase& c : mods) EXPECT_FLOAT_EQ(GameUtil::Mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;

    // With a full circle of 360 and a limit of 30, the allowed arc runs from 330 through 0 to 30.
    // Angles are wrapped first and then moved to the nearer end: 400 becomes 40 and then 30, and
    // -45 becomes 315 and then 330.
    struct AngleCase {
        float angle, expected;
    } angles[] = {{350, 350}, {300, 330}, {90, 30}, {360, 0}, {-45, 330}, {20, 20}, {400, 30}};
    for (const AngleCase& c : angles) EXPECT_FLOAT_EQ(GameUtil::ClampAngle(c.angle, 360, 30), c.expected) << c.angle;

    EXPECT_FLOAT_EQ(GameUtil::Clamp(2, 2, 5), 2.0f);
    // The bounds are not sorted. With a low of 3 and a high of 1, 4 is above the high and gives 1,
    // and -1 is below the low and gives 3; sorted bounds would give 3 and 1.
    EXPECT_FLOAT_EQ(GameUtil::Clamp(4, 3, 1), 1.0f);
    EXPECT_FLOAT_EQ(GameUtil::Clamp(-1, 3, 1), 3.0f);
    EXPECT_EQ(GameUtil::ClampVector2(Vector2(-3, 9), Vector2(0, 0), Vector2(5, 5)), Vector2(0, 5));
}

TEST(GameUtilNumbersTest, RandomRangesTruncateTheirBounds) {
    World world;  // whose generator draws
    // A fixed seed makes the 200 draws the same on each run, so a failure can be repeated.
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // The bounds are cut to 2 and 5 before the draw and the upper one is left out, so only 2,
        // 3 and 4 can come up. The float version below keeps its bounds as they are and allows
        // both ends.
        int n = GameUtil::RandomIntInRange(Vector2(2.9f, 5.7f));
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        float f = GameUtil::RandomFloatInRange(Vector2(-1, 1));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Casting NaN or a value beyond the range of int is undefined in C++, so the expected results
    // are fixed here. NaN as the lower bound acts as 0, and -1e20 becomes kIntMin; with both
    // bounds equal the draw returns that bound.
    float nan = std::numeric_limits<float>::quiet_NaN();
    int fromNan = GameUtil::RandomIntInRange(Vector2(nan, 3));
    EXPECT_GE(fromNan, 0);
    EXPECT_LT(fromNan, 3);
    EXPECT_EQ(GameUtil::RandomIntInRange(Vector2(-1e20f, -1e20f)), kIntMin);
}

TEST(GameUtilNumbersTest, RotationAnglesMixFloatAndDouble) {
    EXPECT_FLOAT_EQ(GameUtil::RotationAngle(Quaternion(1, 0, 0, 0)), 0.0f);
    // The identity reads as 180 here, not 0. In the XY form below, two equal parts of 0.5 give 90,
    // which is twice the 45 degrees whose tangent is 1.
    EXPECT_FLOAT_EQ(GameUtil::RotationAngle(Quaternion::identity()), 180.0f);
    EXPECT_FLOAT_EQ(GameUtil::RotationAngleXY(Quaternion(0.5f, 0.5f, 0, 0)), 90.0f);
    EXPECT_FLOAT_EQ(GameUtil::RotationAngleXZ(Quaternion(0, 0, 1, 0)), 180.0f);
}

TEST(GameUtilRectTest, RectanglesAndBoxes) {
    // The position and size passed in are dropped: the result is an empty rectangle at the given
    // point, a start for growing. Adding (-1, 5) and then (3, 0) stretches it to x -1 to 3 and y 0
    // to 5.
    Rect grown = GameUtil::RectWithCenter(Rect(9, 9, 9, 9), Vector2(1, 2));
    EXPECT_EQ(grown, Rect(1, 2, 0, 0));
    grown = GameUtil::EncapsulatePoint(grown, Vector2(-1, 5));
    grown = GameUtil::EncapsulatePoint(grown, Vector2(3, 0));
    EXPECT_EQ(grown, Rect::MinMaxRect(-1, 0, 3, 5));

    EXPECT_EQ(GameUtil::RectUnion(Rect(0, 0, 1, 1), Rect(2, -1, 1, 1)), Rect::MinMaxRect(0, -1, 3, 1));
    // Rectangles that don't meet give a negative width rather than an empty rectangle: the larger
    // left edge is 3, the smaller right edge is 1, so the width is -2. Callers can tell a miss by
    // the sign.
    Rect apart = GameUtil::RectIntersection(Rect(0, 0, 1, 1), Rect(3, 0, 1, 1));
    EXPECT_LT(apart.width, 0.0f);
    EXPECT_EQ(GameUtil::RectIntersection(Rect(0, 0, 2, 2), Rect(1, 1, 2, 2)), Rect(1, 1, 1, 1));

    Rect box(0, 0, 10, 10);
    EXPECT_EQ(GameUtil::OffsetOutsideRect(box, Vector2(5, 5)), Vector2(0, 0));
    // The offset is signed per axis and is 0 on an axis that lies inside. Here x is 2 below the
    // left edge, giving -2, and y is 3 above the top at 10, giving 3.
    EXPECT_EQ(GameUtil::OffsetOutsideRect(box, Vector2(-2, 13)), Vector2(-2, 3));

    struct ClampCase {
        const char* name;
        Vector3 point, expected;
    } clamps[] = {
        {"inside", {5, 5, 3}, {5, 5, 3}},
        {"on the max edge", {10, 5, 3}, {10, 5, 3}},
        {"outside", {12, -1, 3}, {10, 0, 3}},
    };
    for (const ClampCase& c : clamps) EXPECT_EQ(GameUtil::ClampToRect(c.point, box), c.expected) << c.name;
    // Only x and y are clamped. The z of 1 is kept although both corners have z 0.
    EXPECT_EQ(GameUtil::ClampPointToCorners({-4, 20, 1}, {-2, -2, 0}, {2, 2, 0}), Vector3(-2, 2, 1));
    EXPECT_EQ(GameUtil::NormalizedToRect(Vector2(11, -3), box), Vector2(10, 0));

    // The rectangle's corner becomes a centre: 1 + 4 / 2 = 3 and 2 + 6 / 2 = 5. The last argument
    // is the z of a box without depth, and the way back drops it.
    Bounds b = GameUtil::RectToBounds(Rect(1, 2, 4, 6), 5);
    EXPECT_EQ(b.center, Vector3(3, 5, 5));
    EXPECT_EQ(b.size(), Vector3(4, 6, 0));
    EXPECT_EQ(GameUtil::BoundsToRect(b), Rect(1, 2, 4, 6));
    EXPECT_EQ(GameUtil::RectFromVector4(GameUtil::RectToVector4(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));

    // Only the y values change places. Each vector keeps its own x, so (1, 9) and (2, 3) become
    // (1, 3) and (2, 9).
    Vector2 low(1, 9), high(2, 3);
    GameUtil::SortByY(low, high);
    EXPECT_EQ(low, Vector2(1, 3));
    EXPECT_EQ(high, Vector2(2, 9));
}

class GameUtilWorldTest : public testing_support::WorldTest {
protected:
    // An orthographic camera at z = -10 looking along +z; half the view is 5
    // units high and 5 * 4 / 3 wide on the default 1024x768 screen.
    Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->set_position({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        return camera;
    }
};

TEST_F(GameUtilWorldTest, TransformsAreChangedOneComponentAtATime) {
    Transform* t = GameObject::Create("Moved")->transform();
    t->set_position({1, 2, 3});
    GameUtil::SetPositionX(t, 7);
    GameUtil::SetPositionY(t, 8);
    GameUtil::SetPositionZ(t, 9);
    EXPECT_EQ(t->position(), Vector3(7, 8, 9));
    GameUtil::SetLocalScaleX(t, 2);
    GameUtil::SetLocalScaleY(t, 3);
    GameUtil::SetLocalScaleZ(t, 4);
    EXPECT_EQ(t->localScale(), Vector3(2, 3, 4));
    EXPECT_THROW(GameUtil::SetPositionX(nullptr, 1), game::NullReferenceError);
}

TEST_F(GameUtilWorldTest, DescribesObjectsByTheirPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* part = child->AddComponent<DescribedPart>();
    EXPECT_EQ(GameUtil::GetTransformPath(child->transform()), "Root/Child");
    EXPECT_EQ(GameUtil::GetPath(child), "Root/Child");
    EXPECT_EQ(GameUtil::Describe(part), "Root/Child [DescribedPart]");
    EXPECT_EQ(GameUtil::DescribeObject(part), "Root/Child [DescribedPart]");
    EXPECT_EQ(GameUtil::DescribeObject(child), "Root/Child");
    EXPECT_EQ(GameUtil::DescribeObject(world.Create<DescribedAsset>()), "<none>");
    EXPECT_EQ(GameUtil::DescribeObject(nullptr), "<none>");
    // The Ref is taken while the part still exists. Destroying the child takes its component
    // along, and the Ref then yields null, where the raw pointer would dangle.
    Ref<DescribedPart> gone(part);
    Object::DestroyImmediate(child);
    EXPECT_EQ(GameUtil::Describe(gone.get()), "<none>");
}

TEST_F(GameUtilWorldTest, MatchesTheWatchedPath) {
    GameObject* debug = GameObject::Create("Debug");
    GameObject* watched = GameObject::Create("Watched");
    watched->transform()->SetParent(debug->transform());
    // The match needs the whole path Debug/Watched: the same component type on the parent object
    // alone does not match.
    EXPECT_TRUE(GameUtil::MatchesStoredPath(watched->AddComponent<DescribedPart>()));
    EXPECT_FALSE(GameUtil::MatchesStoredPath(debug->AddComponent<DescribedPart>()));
    EXPECT_FALSE(GameUtil::IsEditorOnlyObject(debug));
    EXPECT_FALSE(GameUtil::IsSelectedInEditor(debug));
}

TEST_F(GameUtilWorldTest, LogsTheListenersSetInTheScene) {
    auto* target = GameObject::Create("Bell")->AddComponent<ListenerTarget>();
    Event<> event;
    PersistentCall call;
    call.target = Ref(target);
    call.methodName = "Ping";
    // The method is bound by hand, next to its name. Passing the same call twice shows that the
    // listing does not merge equal listeners.
    call.method = ListenerTarget::StaticType().FindMethod("Ping");
    event.SetPersistentCalls({call, call});
    GameUtil::LogPersistentListeners(event, "onRing");
    // Both listeners go into one message, so a text that runs on into the second listener's line
    // is found exactly once.
    EXPECT_EQ(CountLogs(LogType::Log, "onRing: 2 persistent listener(s)\n  Bell [ListenerTarget] -> Ping\n  Bell"), 1);
}

TEST_F(GameUtilWorldTest, IdentityByInstance) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_TRUE(GameUtil::IsSameInstance(a, a));
    EXPECT_FALSE(GameUtil::IsSameInstance(a, b));
    EXPECT_THROW(GameUtil::IsSameInstance(a, nullptr), game::NullReferenceError);
    EXPECT_TRUE(GameUtil::IsSameOrSubclass(&DescribedPart::StaticType(), &MonoBehaviour::StaticType()));
    EXPECT_FALSE(GameUtil::IsSameOrSubclass(&MonoBehaviour::StaticType(), &DescribedPart::StaticType()));
    // Two null types are equal and so match, while a null type against a real one throws.
    EXPECT_TRUE(GameUtil::IsSameOrSubclass(nullptr, nullptr));
    EXPECT_THROW(GameUtil::IsSameOrSubclass(nullptr, &MonoBehaviour::StaticType()), game::NullReferenceError);
}

TEST_F(GameUtilWorldTest, CameraConversions) {
    Camera* camera = MakeCamera();
    float halfWidth = 5.0f * 1024.0f / 768.0f;

    // The depth is a world z, not a distance from the camera: with the camera at -10, a depth of 4
    // gives z 4 and not -6.
    Vector3 centre = GameUtil::ScreenToWorldAtDepth(camera, Vector2(512, 384), 4);
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
    EXPECT_NEAR(centre.z, 4, 1e-4);

    EXPECT_TRUE(GameUtil::IsInCameraViewport(camera, {0, 0, 0}));
    EXPECT_FALSE(GameUtil::IsInCameraViewport(camera, {halfWidth + 1, 0, 0}));

    // These bounds fill the view exactly, 2 * halfWidth by 10 units, so they map to the whole
    // screen. The call below goes the other way and must arrive at the same edges.
    Rect screen = GameUtil::BoundsToScreenRect(camera, Bounds({0, 0, 0}, {2 * halfWidth, 10, 0}));
    EXPECT_NEAR(screen.xMin(), 0, 1e-2);
    EXPECT_NEAR(screen.yMax(), 768, 1e-2);
    Bounds back = GameUtil::ScreenRectToWorldBounds(camera, Rect(0, 0, 1024, 768), 0);
    EXPECT_NEAR(back.max().x, halfWidth, 1e-3);
    EXPECT_NEAR(back.min().y, -5, 1e-3);
    EXPECT_NEAR(back.center.z, 0, 1e-3);

    Vector3 inside = GameUtil::ClampToCameraView(camera, {0, 0, 0}, Vector2(1, 1));
    EXPECT_EQ(inside, Vector3(0, 0, 0));
    // The result is how far the point lies outside the view less a margin of 1, not a clamped
    // position. For y the limit is -(5 - 1) = -4, so -5 gives -1; z is 0 whatever the point's z
    // is.
    Vector3 outside = GameUtil::ClampToCameraView(camera, {10, -5, 3}, Vector2(1, 1));
    EXPECT_NEAR(outside.x, 10 - (halfWidth - 1), 1e-3);
    EXPECT_NEAR(outside.y, -1, 1e-3);
    EXPECT_EQ(outside.z, 0.0f);

    // The ray starts at the camera and points at the target. The difference is (0, 3, 4) with
    // length 5, which gives the unit direction (0, 0.6, 0.8).
    Ray ray = GameUtil::RayFromCamera(camera, {0, 3, -6});
    EXPECT_EQ(ray.origin, Vector3(0, 0, -10));
    EXPECT_EQ(ray.direction, Vector3(0, 0.6f, 0.8f));
}

TEST_F(GameUtilWorldTest, WideAspects) {
    Camera* camera = MakeCamera();
    // Wide means close to 16:9 or 16:10, not just above some ratio. 1.77 is about 0.008 off 16:9
    // and passes, while 1.7677 is about 0.010 off and fails, although it is wider than 1.605.
    struct Case {
        float aspect;
        bool wide;
    } cases[] = {{1.77f, true}, {1.605f, true}, {1.5f, false}, {1.7677f, false}, {1.7777778f, true}};
    for (const Case& c : cases) {
        camera->set_aspect(c.aspect);
        EXPECT_EQ(GameUtil::IsWideAspect(camera), c.wide) << c.aspect;
    }
    EXPECT_THROW(GameUtil::IsWideAspect(nullptr), game::NullReferenceError);
}

TEST_F(GameUtilWorldTest, ScreenRaysHitLayersAndTags) {
    LayerMask::SetLayerName(26, "GameUtilNear");
    LayerMask::SetLayerName(27, "GameUtilFar");
    Camera* camera = MakeCamera();
    camera->orthographic = false;
    auto box = [](const char* name, float z, int layer, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position({0, 0, z});
        go->set_layer(layer);
        go->set_tag(tag);
        go->AddComponent<BoxCollider>();
        return go;
    };
    GameObject* nearBox = box("Near", 0, 26, "Hill");
    GameObject* farBox = box("Far", 5, 27, "Rope");
    Physics::SyncTransforms();
    Vector2 centre(512, 384);

    RaycastHit hit;
    // A mask of -1 has every bit set, so all layers take part and the nearer box wins. The next
    // cast names only the far layer and passes through the near box.
    ASSERT_TRUE(GameUtil::ScreenRaycast(camera, -1, hit, centre));
    EXPECT_EQ(hit.collider()->gameObject(), nearBox);
    ASSERT_TRUE(GameUtil::ScreenRaycastOnLayers(camera, {"GameUtilFar"}, hit, centre));
    EXPECT_EQ(hit.collider()->gameObject(), farBox);
    EXPECT_FALSE(GameUtil::ScreenRaycastOnLayers(camera, {"GameUtilFar"}, Vector2(5, 5)));
    EXPECT_FALSE(GameUtil::ScreenRaycastOnLayers(camera, {"NoSuchLayer"}, centre));
    // A name without a layer adds no bit, so the mask holds the two known layers.
    EXPECT_EQ(GameUtil::LayerMaskOf({"GameUtilNear", "NoSuchLayer", "GameUtilFar"}), (1 << 26) | (1 << 27));

    EXPECT_TRUE(GameUtil::ScreenRaycastTagged(camera, {"GameUtilNear", "GameUtilFar"}, "Hill", centre));
    // Only the first hit is tested for its tag. With both layers in the mask the ray stops at the
    // near box, tagged Hill, and never reaches Rope behind it.
    EXPECT_FALSE(GameUtil::ScreenRaycastTagged(camera, {"GameUtilNear", "GameUtilFar"}, "Rope", centre));
    EXPECT_TRUE(GameUtil::ScreenRaycastTagged(camera, {"GameUtilFar"}, "Rope", hit, centre));
    // With a list of tags one match is enough, so Hill passes although Rope comes first.
    EXPECT_TRUE(
        GameUtil::ScreenRaycastTagged(camera, {"GameUtilNear"}, std::vector<std::string>{"Rope", "Hill"}, centre));
    EXPECT_FALSE(GameUtil::ScreenRaycastTagged(camera, {"GameUtilNear"}, std::vector<std::string>{"Rope"}, centre));

    // The ray ends at the far plane, 9 units out, while the near box is centred 10 units from the
    // camera.
    camera->farClipPlane = 9;
    EXPECT_FALSE(GameUtil::ScreenRaycastOnLayers(camera, {"GameUtilNear"}, centre)) << "beyond the far plane";
    LayerMask::SetLayerName(26, "");
    LayerMask::SetLayerName(27, "");
}

TEST_F(GameUtilWorldTest, RendererBoundsOfAHierarchy) {
    GameObject* root = GameObject::Create("Root");
    EXPECT_EQ(GameUtil::GetChildRendererBounds(root).size(), Vector3(0, 0, 0));
    Sprite* sprite = Sprite::Create(Texture2D::Create(100, 100));
    auto child = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->transform()->set_position(at);
        go->AddComponent<SpriteRenderer>()->sprite = Ref(sprite);
        return go;
    };
    child("Left", {-2, 0, 0});
    child("Right", {3, 1, 0});
    GameObject* hidden = child("Hidden", {50, 0, 0});
    // An inactive child must not count; at x 50 it would push the right edge far beyond 3.5.
    hidden->SetActive(false);
    Bounds all = GameUtil::GetChildRendererBounds(root);
    // A sprite of 100 pixels is one unit wide here, so half a unit is added around each centre: -2
    // - 0.5 = -2.5, 3 + 0.5 = 3.5 and 1 + 0.5 = 1.5.
    EXPECT_NEAR(all.min().x, -2.5f, 1e-4);
    EXPECT_NEAR(all.max().x, 3.5f, 1e-4);
    EXPECT_NEAR(all.max().y, 1.5f, 1e-4);
}

TEST_F(GameUtilWorldTest, SpritesAndTextures) {
    Texture2D* square = Texture2D::Create(64, 64);
    square->set_name("leaf");
    Texture2D* wide = Texture2D::Create(96, 64);
    EXPECT_TRUE(GameUtil::IsPowerOfTwoTexture(square));
    EXPECT_FALSE(GameUtil::IsPowerOfTwoTexture(wide));
    EXPECT_TRUE(GameUtil::IsSquareTexture(square));
    EXPECT_FALSE(GameUtil::IsSquareTexture(wide));
    EXPECT_THROW(GameUtil::IsSquareTexture(nullptr), game::NullReferenceError);
    Sprite* sprite = Sprite::Create(square);
    sprite->set_name("leaf sprite");
    EXPECT_EQ(GameUtil::DescribeObject(sprite), "<none> (sprite 'leaf sprite')") << "a texture is no component";
    EXPECT_EQ(GameUtil::DescribeSprite(nullptr), "<none>");
}

TEST_F(GameUtilWorldTest, CopiesASoundSourceWithItsCustomCurves) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->set_volume(0.3f);
    source->set_pitch(1.5f);
    source->set_loop(true);
    source->set_rolloffMode(AudioRolloffMode::Custom);
    source->SetCustomCurve(AudioSourceCurveType::Spread, AnimationCurve::Linear(0, 0, 1, 90));
    auto* copy = go->AddComponent<AudioSource>();
    EXPECT_EQ(GameUtil::CopyAudioSource(copy, source), copy);
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    EXPECT_EQ(copy->rolloffMode(), AudioRolloffMode::Custom);
    // The end value of the line, 90, shows that the curve itself was copied and not just the
    // custom rolloff mode.
    EXPECT_FLOAT_EQ(copy->GetCustomCurve(AudioSourceCurveType::Spread).Evaluate(1), 90.0f);
    EXPECT_THROW(GameUtil::CopyAudioSource(copy, nullptr), game::NullReferenceError);
}

}  // namespace
