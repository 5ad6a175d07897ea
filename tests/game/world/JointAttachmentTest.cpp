// Platforms on horizontal tracks under real physics and scripted touches:
// held where they rest, free while dragged and kept within the track, not
// held while the camera moves, detached to fall and attached again to
// another track by a trigger they touch.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "game/camera/CameraController.h"
#include "game/camera/GameCamera.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/LineSegment.h"
#include "game/splines/SplineTestSupport.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/world/JointAttachment.h"
#include "game/world/OutOfViewPush.h"
#include "game/world/VelocityLimiter.h"

namespace world_test {
namespace {

using game::AttachOnContact;
using game::JointAttachment;

// The fixture builds a track and a platform from real components, and the tests then drive them
// with physics frames and scripted touches. A platform hangs from two joints: its own body joint
// ties it to a separate anchor body, and that anchor's joint lets the anchor slide along the
// track. Most checks look at where the platform comes to rest and whether IsHeld agrees.
class JointAttachmentTest : public WorldObjectsTest {
protected:
    // A track six units long, centred on `centre`.
    game::LineSegment* Track(Vector3 centre) {
        GameObject* go = GameObject::Create("Track");
        go->transform()->set_position(centre);
        // The scale along x is the track's length. A scale of 6 leaves 3 units either side of the
        // centre, which is the linear limit the first test expects and the end where the drag test
        // sees the platform stop.
        go->transform()->set_localScale({6, 1, 1});
        return go->AddComponent<game::LineSegment>();
    }

    JointAttachment* Platform(Vector3 at, game::LineSegment* track) {
        GameObject* go = GameObject::Create("Platform");
        // Everything is added while the object is inactive, so the track and the limiter's
        // threshold are already set when the platform first becomes active.
        go->SetActive(false);
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size({2, 0.4f, 1});
        auto* body = go->AddComponent<Rigidbody>();
        // Gravity off and a drag of 2 are the values for an attached platform; the detach test
        // expects gravity to come on for the fall and both values to be back after attaching.
        body->set_useGravity(false);
        body->set_drag(2);
        // Only rotation about z stays free, which is the axis the hinge below turns on.
        body->set_constraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                              RigidbodyConstraints::FreezeRotationY);
        auto* hinge = go->AddComponent<HingeJoint>();
        hinge->set_axis({0, 0, 1});
        // The deck is a second collider on a child, resting on the platform's own box: that box
        // ends at y 0.2 and the deck spans 0.2 to 0.4. Detach switches off the platform's own box,
        // and the test checks only that one.
        GameObject* deck = GameObject::Create("Deck");
        deck->transform()->SetParent(go->transform(), false);
        deck->transform()->set_localPosition({0, 0.3f, 0});
        deck->AddComponent<BoxCollider>()->set_size({2, 0.2f, 1});
        go->AddComponent<game::Draggable>();
        go->AddComponent<game::OutOfViewPush>();
        auto* limiter = go->AddComponent<game::VelocityLimiter>();
        // This differs from the 5 used while detached, so the detach test can tell a restored
        // threshold from one left over from the fall.
        limiter->speedThreshold = 8;
        auto* platform = go->AddComponent<JointAttachment>();
        platform->SetTrack(track);
        go->SetActive(true);
        // The transforms were set directly, so they are passed on to physics before a touch or a
        // contact looks for the colliders.
        Physics::SyncTransforms();
        return platform;
    }

    static float X(JointAttachment* p) { return p->transform()->position().x; }
};

TEST_F(JointAttachmentTest, APlatformIsHeldOnItsTrackWhereItStarts) {
    // The platform starts one unit below its track and off its centre. Only the height may change:
    // y goes from 0 to 1 while x stays at 0.5.
    JointAttachment* p = Platform({0.5f, 0, 0}, Track({0, 1, 0}));
    Frames(2);
    EXPECT_NEAR(p->transform()->position().y, 1, 1e-4) << "moved onto the track's height";
    ASSERT_TRUE(p->anchorJoint);
    // The anchor's joint is centred on the track and limited to half its length, so the anchor can
    // travel from x -3 to 3.
    EXPECT_EQ(p->anchorJoint->connectedAnchor(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(p->anchorJoint->linearLimit().limit, 3);
    EXPECT_EQ(p->bodyJoint->connectedBody(), p->anchorJoint->GetComponent<Rigidbody>());
    EXPECT_TRUE(p->IsHeld());
    EXPECT_FALSE(p->viewPush->enabled()) << "no push while held";

    // A shove along the track while held. The platform has to return to 0.5, where it started, and
    // not to the track's centre at 0.
    p->body->set_velocity({4, 0, 0});
    Frames(180);
    EXPECT_NEAR(X(p), 0.5f, 0.1f) << "the drive brings it back";
}

TEST_F(JointAttachmentTest, ADraggedPlatformIsFreeWithinItsTrackAndHeldWhereItComesToRest) {
    JointAttachment* p = Platform({0, 0, 0}, Track({0, 0, 0}));
    Frames(2);
    const Vector2 from = Screen(Vector3(0, 0, 0));
    input.Down(0, from);
    // A short first move turns the press into a drag, so the dragging state can be checked before
    // the long moves begin.
    input.MoveTo(0, from + Vector2(20, 0), 2);
    ASSERT_TRUE(p->draggable->IsDragging());
    input.MoveTo(0, Screen(Vector3(2, 0, 0)), 30);
    input.Frames(60);
    EXPECT_FALSE(p->IsHeld());
    EXPECT_NEAR(X(p), 2, 0.25f);
    // The finger goes to 5, two units past the track's end at 3. The platform may overshoot the
    // anchor slightly, hence the bound of 3.15.
    input.MoveTo(0, Screen(Vector3(5, 0, 0)), 30);
    input.Frames(60);
    EXPECT_LT(X(p), 3.15f) << "the anchor stops at the track's end";
    // The platform is brought back inside the track before the release, so it comes to rest at a
    // free spot and not against the end.
    input.MoveTo(0, Screen(Vector3(2, 0, 0)), 30);
    input.Frames(60);
    input.Up(0, Screen(Vector3(2, 0, 0)));
    input.Frames(240);
    EXPECT_TRUE(p->IsHeld());
    // The resting place is measured first, because it may be up to 0.4 away from the finger. The
    // later check then allows only 0.05 of drift from it.
    const float rest = X(p);
    EXPECT_NEAR(rest, 2, 0.4f);
    input.Frames(120);
    EXPECT_NEAR(X(p), rest, 0.05f) << "held where it came to rest";
}

TEST_F(JointAttachmentTest, APlatformAtRestIsHeldOnlyOnceTheCameraHasStopped) {
    auto* cameraController = camera->gameObject()->AddComponent<game::CameraController>();
    JointAttachment* p = Platform({0, 0, 0}, Track({0, 0, 0}));
    Frames(2);
    const Vector2 from = Screen(Vector3(0, 0, 0));
    input.Down(0, from);
    input.MoveTo(0, from + Vector2(20, 0), 2);
    input.MoveTo(0, Screen(Vector3(1, 0, 0)), 20);
    // The flag is set before the finger lifts, so there is no frame in which the platform is
    // released while the camera stands still.
    cameraController->moving = true;
    input.Up(0, Screen(Vector3(1, 0, 0)));
    input.Frames(240);
    EXPECT_FALSE(p->IsHeld()) << "at rest, but the camera moves";
    cameraController->moving = false;
    input.Frames(2);
    EXPECT_TRUE(p->IsHeld());
}

TEST_F(JointAttachmentTest, ADetachedPlatformFallsAndATriggerAttachesItToAnotherTrack) {
    JointAttachment* p = Platform({0, 2, 0}, Track({0, 2, 0}));
    auto* limiter = p->GetComponent<game::VelocityLimiter>();
    Frames(2);
    // The mass is read before Detach replaces it with 2, so it can be compared with the saved and
    // the restored value.
    const float mass = p->body->mass();
    p->Detach();
    EXPECT_TRUE(p->detached);
    EXPECT_TRUE(p->body->useGravity());
    EXPECT_FLOAT_EQ(p->body->mass(), 2);
    EXPECT_FALSE(p->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(limiter->horizontalOnly);
    EXPECT_FLOAT_EQ(limiter->speedThreshold, 5);
    // If a second call saved again, it would store the falling mass of 2 as the original and
    // attaching would bring back the wrong one.
    p->Detach();
    EXPECT_FLOAT_EQ(p->savedMass, mass) << "a second detach keeps the first one's saved values";

    // A trigger low down, with a second track at its height.
    game::LineSegment* lower = Track({0, -3, 0});
    // The zone spans y -3.5 to -2.5, across the path of a platform falling from 2.
    GameObject* zone = GameObject::Create("Attach Zone");
    zone->transform()->set_position({0, -3, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->set_size({4, 1, 2});
    box->set_isTrigger(true);
    zone->AddComponent<AttachOnContact>()->track = Ref(lower);
    Physics::SyncTransforms();

    // Long enough to fall into the zone. From here each value changed by Detach has to be back as
    // it was before the first call.
    input.Frames(120);
    EXPECT_FALSE(p->detached);
    EXPECT_FALSE(zone->activeSelf()) << "the trigger is used up";
    EXPECT_EQ(p->track(), lower);
    EXPECT_FALSE(p->body->useGravity());
    EXPECT_FLOAT_EQ(p->body->mass(), mass);
    EXPECT_FLOAT_EQ(p->body->drag(), 2);
    EXPECT_TRUE(p->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(limiter->horizontalOnly);
    EXPECT_FLOAT_EQ(limiter->speedThreshold, 8);
    ASSERT_TRUE(p->anchorJoint);
    EXPECT_EQ(p->bodyJoint->connectedBody(), p->anchorJoint->GetComponent<Rigidbody>());
    // Attaching alone is not enough: the platform must also stay at the new height and settle
    // until it is held.
    input.Frames(240);
    EXPECT_NEAR(p->transform()->position().y, -3, 0.1f) << "it rides on the new track";
    EXPECT_TRUE(p->IsHeld());
}

TEST_F(JointAttachmentTest, ATriggerIgnoresAPlatformThatIsStillAttached) {
    JointAttachment* p = Platform({0, 0, 0}, Track({0, 0, 0}));
    // The other track lies three units higher, so a wrongful attachment would show in the height
    // as well as in the track pointer. The zone stays at the origin, around the platform from the
    // first frame.
    game::LineSegment* other = Track({0, 3, 0});
    GameObject* zone = GameObject::Create("Attach Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->set_size({4, 2, 2});
    box->set_isTrigger(true);
    zone->AddComponent<AttachOnContact>()->track = Ref(other);
    Physics::SyncTransforms();
    Frames(30);
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_NE(p->track(), other);
    EXPECT_NEAR(p->transform()->position().y, 0, 0.05f);
}

TEST_F(JointAttachmentTest, TheWeightSitsUnderThePlayerWhileThePlayerIsOnTheDeck) {
    // The deck is a path, and paths need the game camera.
    camera->gameObject()->AddComponent<game::GameCamera>();
    // This platform is put together by hand, as it needs a path for a deck and a weight, and it is
    // given no track.
    GameObject* go = GameObject::Create("Platform");
    go->SetActive(false);
    go->AddComponent<BoxCollider>()->set_size({2, 0.4f, 1});
    auto* body = go->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_constraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationY);
    go->AddComponent<HingeJoint>()->set_axis({0, 0, 1});
    game::Spline* deck = splines_test::MakeSpline({{-1, 0.3f, 0}, {1, 0.3f, 0}});
    deck->transform()->SetParent(go->transform(), false);
    deck->gameObject()->AddComponent<game::SplineIntersector>();
    GameObject* weight = GameObject::Create(JointAttachment::kWeightName);
    weight->transform()->SetParent(go->transform(), false);
    auto* weightBody = weight->AddComponent<Rigidbody>();
    weightBody->set_mass(3);
    // The weight is a body of its own, fixed to the platform, so its mass bears on the platform at
    // the place where it is joined.
    weight->AddComponent<FixedJoint>()->set_connectedBody(body);
    auto* p = go->AddComponent<JointAttachment>();
    game::Spline* ground = splines_test::MakeSpline({{-5, -3, 0}, {5, -3, 0}});
    GameObject* player = GameObject::Create("Player");
    player->set_tag("Player");
    auto* walker = player->AddComponent<game::MoveOnSpline>();
    walker->halfHeightOffset = false;
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(p->deckSpline.get(), deck);
    // The mass of 3 is remembered at the start, and the weight is then made almost massless until
    // someone steps on.
    EXPECT_FLOAT_EQ(p->savedWeightMass, 3);
    EXPECT_LT(weightBody->mass(), 1e-6f) << "no weight while nobody is aboard";

    // A parameter of 0.9 is near the deck's right end. The weight is expected at local x 0.4, to
    // the right of the centre but well short of the deck's end at 1.
    walker->SetSplineAndParameter(deck, 0.9f);
    Frames(3);
    EXPECT_TRUE(p->playerAboard);
    EXPECT_FLOAT_EQ(weightBody->mass(), 3);
    EXPECT_NEAR(weight->transform()->localPosition().x, 0.4f, 1e-3);
    // After being moved the weight must still be joined to the platform, or its mass would no
    // longer act on it.
    EXPECT_EQ(weight->GetComponent<FixedJoint>()->connectedBody(), body);

    walker->SetSplineAndParameter(ground, 0.5f);
    Frames(3);
    EXPECT_FALSE(p->playerAboard);
    EXPECT_LT(weightBody->mass(), 1e-6f);
}

}  // namespace
}  // namespace world_test
