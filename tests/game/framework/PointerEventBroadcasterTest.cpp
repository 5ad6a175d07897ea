/*
 * Forwards pointer events to a list of target objects and checks who receives them, in what order
 * and under which condition. Each event kind becomes a message name, and the message is broadcast
 * down the hierarchy of every target in list order. With onlyWhenHit set, targets whose bounds the
 * pointer misses are skipped. Receivers write to a shared journal, and the tests compare its lines
 * with the order they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/PointerEventBroadcaster.h"
#include "game/framework/PointerPoint.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::PointerEventBroadcaster;
using game::PointerEventKind;
using game::PointerPoint;
using testing_support::Journal;
using testing_support::Note;

// Its notes carry the name of the object it sits on, so the journal shows which target's child was
// reached.
class BroadcastReceiver : public MonoBehaviour {
    ENGINE_OBJECT(BroadcastReceiver, MonoBehaviour)
public:
    void Down(PointerPoint p) {
        Note(gameObject()->name() + " down " + std::to_string(p.pointerId) + " at " +
             std::to_string(int(p.position.x)));
    }
    void Drag(PointerPoint) { Note(gameObject()->name() + " drag"); }
};

}  // namespace

// These names must match what MessageName builds from the event kind, or the broadcast would not
// find the methods. Only down and drag are registered, which leaves pointer up without a receiver.
ENGINE_REGISTER(BroadcastReceiver) {
    type.Method("OnBroadcastPointerDown", &BroadcastReceiver::Down).Method("OnBroadcastDrag", &BroadcastReceiver::Drag);
}

namespace {

class PointerEventBroadcasterTest : public testing_support::WorldTest {
protected:
    // The camera needs the MainCamera tag because PointAt looks it up through Camera::main. It
    // stands at z = -10, looking at targets placed at z = 0. Pointer id 3 is there to be
    // recognised in the journal.
    PointerEventBroadcasterTest() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->transform()->set_position(Vector3(0, 0, -10));
        broadcaster = GameObject::Create("Broadcaster")->AddComponent<PointerEventBroadcaster>();
        data.pointerId = 3;
    }

    // A receiver on a child, so that only a broadcast reaches it.
    GameObject* Target(const std::string& name, Vector3 at, bool withCollider) {
        GameObject* target = GameObject::Create(name);
        target->transform()->set_position(at);
        if (withCollider) target->AddComponent<BoxCollider>();
        GameObject* child = GameObject::Create(name + " child");
        child->transform()->SetParent(target->transform(), false);
        child->AddComponent<BroadcastReceiver>();
        // The order of Target calls is the order of the list, and so the order in which the
        // journal lines are expected.
        broadcaster->targets.emplace_back(target);
        return target;
    }

    // The pointer over world point p.
    void PointAt(Vector3 p) {
        Vector3 screen = Camera::main()->WorldToScreenPoint(p);
        data.position = Vector2(screen.x, screen.y);
    }

    PointerEventBroadcaster* broadcaster = nullptr;
    PointerEventData data;
};

TEST_F(PointerEventBroadcasterTest, NamesEachMessageByItsKind) {
    EXPECT_EQ(PointerEventBroadcaster::MessageName(PointerEventKind::PointerDown), "OnBroadcastPointerDown");
    EXPECT_EQ(PointerEventBroadcaster::MessageName(PointerEventKind::EndDrag), "OnBroadcastEndDrag");
}

// T2 lies far from the pointer yet still gets both messages, because onlyWhenHit is not set. Two
// targets times two handled kinds make four lines; pointer up adds none and logs no error about a
// missing receiver.
TEST_F(PointerEventBroadcasterTest, BroadcastsToEveryTargetsChildrenInOrder) {
    Target("T1", Vector3(0, 0, 0), true);
    Target("T2", Vector3(100, 0, 0), true);
    PointAt(Vector3(0, 0, 0));
    broadcaster->OnPointerDown(data);
    broadcaster->OnDrag(data);
    broadcaster->OnPointerUp(data);
    ASSERT_EQ(Journal().size(), 4u);
    // rfind with start 0 is a prefix test. The x coordinate at the end of the line depends on the
    // screen size, so it is not compared.
    EXPECT_EQ(Journal()[0].rfind("T1 child down 3 at ", 0), 0u);
    EXPECT_EQ(Journal()[1].rfind("T2 child down 3 at ", 0), 0u);
    EXPECT_EQ(Journal()[2], "T1 child drag");
    EXPECT_EQ(Journal()[3], "T2 child drag");
    EXPECT_EQ(CountLogs(LogType::Error, "has no receiver"), 0);
}

TEST_F(PointerEventBroadcasterTest, OnlyWhenHitSkipsMissedBoundsButNotTargetsWithoutAny) {
    Target("Hit", Vector3(0, 0, 0), true);
    Target("Missed", Vector3(3, 0, 0), true);
    Target("Shapeless", Vector3(6, 0, 0), false);
    broadcaster->onlyWhenHit = true;
    world.Run(1, 0.02f);
    // The pointer is over the first target only. Missed has a collider elsewhere and is skipped,
    // whereas Shapeless has no collider to test and is therefore still served.
    PointAt(Vector3(0, 0, 0));
    broadcaster->OnDrag(data);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit child drag", "Shapeless child drag"}));
    Journal().clear();
    // BroadcastToAll bypasses the onlyWhenHit filter, which is still set at this point.
    broadcaster->BroadcastToAll(PointerEventKind::Drag, data);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Hit child drag", "Missed child drag", "Shapeless child drag"}));
}

TEST_F(PointerEventBroadcasterTest, AMissingTargetIsAContractFailure) {
    Target("T1", Vector3(0, 0, 0), true);
    // An empty entry in the list is an error that throws; it is not skipped like a missed target.
    broadcaster->targets.emplace_back();
    EXPECT_THROW(broadcaster->OnPointerClick(data), game::NullReferenceError);
}

}  // namespace
