// The state scale float of the player's body material through the
// animator's state callbacks: which stage scales, who is scaled, and that
// each entry multiplies again on the renderer's own copy.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/ShaderIds.h"
#include "game/world/StateMaterialFloatScaler.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::ShaderIds;
using game::StateMaterialFloatScaler;

// Character builds the smallest thing that the scaler can work on: a tagged object with an
// animator, and a child whose renderer uses a shared material. Tests then read the float from two
// places, the renderer's own copy, which may change, and the shared material, which must not.
class StateMaterialFloatScalerTest : public testing_support::WorldTest {
protected:
    // A character with a body child whose shared material has the float at 2.
    Animator* Character(const char* tag, const char* childName) {
        GameObject* go = GameObject::Create("Character");
        go->set_tag(tag);
        GameObject* body = GameObject::Create(childName);
        body->transform()->SetParent(go->transform(), false);
        shared = World::current().Create<Material>(Shader::Find("Unlit/Color"));
        // Starts at 2 and not 1, so that scaling can be told from overwriting: a factor of 1.5
        // gives 3.
        shared->SetFloat(Id(), 2);
        renderer = body->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(shared);
        return go->AddComponent<Animator>();
    }

    static int Id() { return ShaderIds::Get(ShaderIds::StateScale); }

    Material* shared = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(StateMaterialFloatScalerTest, TheChosenStageScalesThePlayersBodyMaterial) {
    struct Case {
        const char* name;
        const char* tag;
        // The child is found by its name, so a different name leaves the scaler with nothing to
        // change.
        const char* child;
        int stage;
        float afterEnter;
        float afterExit;
    };
    const Case cases[] = {
        {"on enter", "Player", StateMaterialFloatScaler::kChildName, 0, 3, 3},
        {"on exit", "Player", StateMaterialFloatScaler::kChildName, 1, 2, 3},
        {"not the player", "Untagged", StateMaterialFloatScaler::kChildName, 0, 2, 2},
        {"no body child", "Player", "Hat", 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Animator* animator = Character(c.tag, c.child);
        // Called directly, without a controller, so that entry and exit can be checked one at a
        // time. Stage 0 acts on entry and stage 1 on exit; the other callback leaves the value as
        // it was.
        StateMaterialFloatScaler scaler;
        scaler.stage = c.stage;
        scaler.factor = 1.5f;
        const AnimatorStateInfo info{};
        scaler.OnStateEnter(animator, info, 0);
        EXPECT_FLOAT_EQ(renderer->material()->GetFloat(Id()), c.afterEnter);
        scaler.OnStateExit(animator, info, 0);
        EXPECT_FLOAT_EQ(renderer->material()->GetFloat(Id()), c.afterExit);
        EXPECT_FLOAT_EQ(shared->GetFloat(Id()), 2) << "the shared material is left alone";
    }
}

TEST_F(StateMaterialFloatScalerTest, EachEntryThroughTheAnimatorMultipliesAgain) {
    auto* controller = World::current().Create<AnimatorController>();
    controller->AddState("Idle");
    auto scaler = std::make_shared<StateMaterialFloatScaler>();
    scaler->factor = 2;
    // The behaviour sits on the layer and not on the state, and still hears the state's entry.
    controller->layers[0].behaviours.push_back(scaler);
    Animator* animator = Character("Player", StateMaterialFloatScaler::kChildName);
    animator->runtimeAnimatorController = Ref(controller);
    // The animator starts and enters Idle in these frames, which takes 2 * 2 to 4.
    Frames(2);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(Id()), 4) << "the first state's entry";
    // Playing the state that is already active counts as a new entry. The factor applies to the
    // current value and not to the original, so 4 becomes 8.
    animator->Play("Idle", 0, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(Id()), 8);
}

}  // namespace
}  // namespace world_test
