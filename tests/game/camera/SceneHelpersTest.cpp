// Particle systems seeded apart, and drags handed from a child to its parent.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/SceneHelpers.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

// Checks two small scene helpers: one gives particle systems random seeds without changing whether
// they play, the other passes a child's drag events to its parent. This recorder stands on the
// parent and writes each event it gets into the journal under its object's name. The journal thus
// shows both that an event arrived and who received it.
class DragRecorder : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_OBJECT(DragRecorder, MonoBehaviour)
public:
    void OnBeginDrag(PointerEventData&) override { Note(gameObject()->name() + ".BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note(gameObject()->name() + ".Drag"); }
    void OnEndDrag(PointerEventData&) override { Note(gameObject()->name() + ".EndDrag"); }
};
ENGINE_REGISTER(DragRecorder) {}

class SceneHelpersTest : public testing_support::WorldTest {};

TEST_F(SceneHelpersTest, ParticleSystemsAreSeededApartAndPlayOnAsTheyWould) {
    struct Case {
        const char* name;
        bool includeChildren;
        bool playOnAwake;
    };
    const Case cases[] = {{"with children, playing", true, true},
                          {"own only, playing", false, true},
                          {"with children, not playing on awake", true, false}};
    // Seeds the shared random sequence once before the loop, so the draws repeat from run to run
    // while the cases still get different ones.
    Random::InitState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects are put together inside a batch, so the play setting and includeChildren are
        // in place before the components wake.
        World::current().BeginBatch();
        GameObject* go = GameObject::Create("Sparks");
        auto* own = go->AddComponent<ParticleSystem>();
        GameObject* child = GameObject::Create("Child Sparks");
        child->transform()->SetParent(go->transform(), false);
        auto* inner = child->AddComponent<ParticleSystem>();
        own->main.playOnAwake = inner->main.playOnAwake = c.playOnAwake;
        go->AddComponent<game::RandomParticleSeed>()->includeChildren = c.includeChildren;
        World::current().EndBatch();
        Frames(1);
        // Zero is the seed of a system nobody has touched, as the case without children shows, so
        // any other value means that one was given.
        EXPECT_NE(own->randomSeed, 0u);
        if (c.includeChildren) {
            EXPECT_NE(inner->randomSeed, 0u);
            EXPECT_NE(inner->randomSeed, own->randomSeed) << "each starts differently";
        } else {
            EXPECT_EQ(inner->randomSeed, 0u) << "the child is left alone";
        }
        // Both systems must end up as playOnAwake says: seeding may neither leave a playing system
        // stopped nor start one that was meant to wait. This holds for the child too, whether it
        // was seeded or not.
        EXPECT_EQ(own->isPlaying(), c.playOnAwake);
        EXPECT_EQ(inner->isPlaying(), c.playOnAwake);
        Object::Destroy(go);
        Frames(1);
    }
}

TEST_F(SceneHelpersTest, AChildsDragsReachItsParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<DragRecorder>();
    GameObject* child = GameObject::Create("Handle");
    child->transform()->SetParent(parent->transform(), false);
    child->AddComponent<game::DragEventForwarder>();
    Frames(1);
    // The events go to the child, which has no recorder. The names in the journal can therefore
    // only come from the parent.
    PointerEventData data;
    ExecuteEvents::Execute(child, data, ExecuteEvents::beginDragHandler);
    ExecuteEvents::Execute(child, data, ExecuteEvents::dragHandler);
    ExecuteEvents::Execute(child, data, ExecuteEvents::endDragHandler);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Parent.BeginDrag", "Parent.Drag", "Parent.EndDrag"}));

    Journal().clear();
    auto* lone = GameObject::Create("Lone")->AddComponent<game::DragEventForwarder>();
    // Called directly on an object with no parent: the call must return quietly and leave the
    // journal empty.
    lone->OnDrag(data);
    EXPECT_TRUE(Journal().empty()) << "without a parent there is nobody to tell";
}

}  // namespace
