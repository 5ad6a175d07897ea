/*
 * Spawn checks the two end points, replaces the old container, then steps from the start point
 * towards the end point, taking a prefab from Pick for each copy and passing the copy to HandOver
 * when a copy value is set. The container's name links one run to the next: Start and Spawn both
 * find an earlier chain by looking for that child.
 */
#include "game/framework/HierarchyBuilder.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

// A chain already under this object is kept as it is; only a direct call of Spawn replaces it.
void HierarchyBuilder::Start() {
    if (!transform()->Find(kContainerName)) Spawn();
}

void HierarchyBuilder::Spawn() {
    const char* missing = !start ? "no start point" : !end ? "no end point" : nullptr;
    if (missing) {
        DebugLogger::LogWarning("The hierarchy builder has " + std::string(missing) + ": " +
                                    GameUtil::GetPath(gameObject()) + " spawns nothing",
                                this);
        return;
    }
    // This comes after the check, so a missing end point leaves the old chain standing.
    if (Transform* old = transform()->Find(kContainerName)) Object::DestroyImmediate(old->gameObject());
    lastIndex = 0;

    // With the points 10 apart, insets of 1 and 2, and 3 copies, the chain runs from 1 to 8 and
    // the copies stand at 1, 4.5 and 8.
    const Vector3 direction = (end->position() - start->position()).normalized();
    Vector3 point = start->position() + direction * insets.x;
    const Vector3 last = end->position() - direction * insets.y;
    // One copy has no spacing: it sits at the first point.
    const float spacing = count > 1 ? Vector3::Distance(point, last) / float(count - 1) : 0.0f;

    GameObject* container = GameObject::Create(kContainerName);
    container->transform()->SetParent(transform(), false);
    container->transform()->set_localPosition(Vector3::zero());
    for (int i = 0; i < count; ++i) {
        // The offset goes into the copy's position, not into the running point, so it does not add
        // up along the chain.
        GameObject* copy = Instantiate(&Pick(), point + offset, Quaternion::identity());
        copy->set_name(copy->name() + " (" + std::to_string(i) + ")");
        copy->transform()->SetParent(container->transform(), true);
        if (copyValue) HandOver(*copy);
        point += direction * spacing;
    }
}

GameObject& HierarchyBuilder::Pick() {
    const int n = int(prefabs.size());
    if (n == 0) throw ArgumentOutOfRangeError("index", "the hierarchy builder has no prefabs to pick from");
    // The index moves before it is used: with three prefabs a fresh spawn takes 1, 2, 0, 1.
    lastIndex = randomOrder ? Random::Range(0, n) : (lastIndex + 1) % n;
    GameObject* prefab = prefabs[size_t(lastIndex)].get();
    if (!prefab)
        throw NullReferenceError("prefab " + std::to_string(lastIndex) + " of the hierarchy builder is missing");
    return *prefab;
}

void HierarchyBuilder::HandOver(GameObject& copy) const {
    // Copies of an inactive template are inactive too; their renderers still count.
    auto* renderer = copy.GetComponentInChildren<Renderer>(true);
    if (!renderer) return;
    if (auto* material = dynamic_cast<Material*>(copyValue.get()))
        renderer->set_sharedMaterial(material);
    else
        DebugLogger::LogWarning(
            "The hierarchy builder's copy value is not a material: " + GameUtil::GetPath(gameObject()), this);
}

ENGINE_REGISTER(HierarchyBuilder) {
    type.Field("prefabs", &HierarchyBuilder::prefabs)
        .Field("randomOrder", &HierarchyBuilder::randomOrder)
        .Field("start", &HierarchyBuilder::start)
        .Field("end", &HierarchyBuilder::end)
        .Field("count", &HierarchyBuilder::count)
        .Field("offset", &HierarchyBuilder::offset)
        .Field("insets", &HierarchyBuilder::insets)
        .Field("copyValue", &HierarchyBuilder::copyValue)
        .Field("lastIndex", &HierarchyBuilder::lastIndex)
        .RuntimeState()
        .Method("Spawn", &HierarchyBuilder::Spawn);
}

}  // namespace game
