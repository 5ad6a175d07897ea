/*
 * Copies a game object in two passes inside one world batch. The first builds the whole hierarchy
 * with its components and records which copy stands for which original; the second copies the
 * registered fields, turning references to recorded originals into references to their copies. The
 * batch ends only after both, so the copy's Awake finds its fields and position set. The public
 * functions differ only in the placement they pass and in whether they ask for a component back.
 */
#include "engine/scene/Instantiate.h"

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Serializer.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Reads references as live objects, swapping those inside the original for
// their copies.
class Remap : public SerializeContext {
public:
    std::map<const Object*, Object*> copies;

    // Objects outside the cloned hierarchy, and null, are not in the map and come back unchanged,
    // so the copy shares them with the original.
    Object* Resolve(const Value& reference, const TypeInfo&) override {
        Object* o = reference.asObject();
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    }
    Value Reference(const Object* o) override { return Value::FromObject(o); }
};

// Fills `remap` and `pairs` as it descends. Transforms go only into the map, since their values
// are copied here by hand and need no field pass.
GameObject* CloneHierarchy(const GameObject* original, Scene& scene, Transform* parent, Remap& remap,
                           std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* copy = GameObject::CreateIn(scene, original->name(), parent);
    remap.copies[original] = copy;
    copy->set_tag(original->tag());
    copy->set_layer(original->layer());
    if (!original->activeSelf()) copy->SetActive(false);
    const Transform* from = original->transform();
    Transform* to = copy->transform();
    to->set_localPosition(from->localPosition());
    to->set_localRotation(from->localRotation());
    to->set_localScale(from->localScale());
    remap.copies[from] = to;
    // Copies that already stand for an original. If adding A also brings a required B, the
    // original's first B claims that one; a second B finds it taken and gets a new component.
    std::vector<Component*> taken{to};
    for (const auto& c : original->components()) {
        if (c.get() == from) continue;
        const TypeInfo& type = c->GetType();
        // A component the copy already got as a requirement of an earlier one
        // stands for this one.
        Component* made = nullptr;
        for (const auto& existing : copy->components())
            if (&existing->GetType() == &type && std::find(taken.begin(), taken.end(), existing.get()) == taken.end()) {
                made = existing.get();
                break;
            }
        if (!made) made = copy->AddComponent(type);
        taken.push_back(made);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            if (!b->enabled()) static_cast<Behaviour*>(made)->set_enabled(false);
        remap.copies[c.get()] = made;
        pairs.emplace_back(c.get(), made);
    }
    for (int i = 0; i < from->childCount(); ++i)
        CloneHierarchy(from->GetChild(i)->gameObject(), scene, to, remap, pairs);
    return copy;
}

}  // namespace

namespace {

// `rotation` is read whenever `position` is given, so the two must come together; so must `wanted`
// and `wantedCopy`.
GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                  const Component* wanted = nullptr, Component** wantedCopy = nullptr) {
    // Checked before BeginBatch, so this throw leaves no batch open.
    if (!IsAlive(original)) throw std::invalid_argument("the object to instantiate is null");
    World& world = World::current();
    world.BeginBatch();
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CloneHierarchy(original, world.activeScene(), parent, remap, pairs);
    // Only the root gets the suffix; children keep their names.
    copy->set_name(original->name() + "(Clone)");
    // The copy is in place before its Awake.
    if (position) copy->transform()->SetPositionAndRotation(*position, *rotation);
    // Waits for the full map, because a parent's field may refer to a child that is cloned after
    // it.
    for (const auto& [from, to] : pairs) {
        for (const FieldInfo* f : from->GetType().fields()) {
            try {
                f->set(static_cast<Object*>(to), f->get(static_cast<const Object*>(from), remap), remap);
            } catch (const std::exception& e) {
                Debug::LogError("Instantiate: " + from->GetType().name() + "." + f->name + ": " + e.what(), to);
            }
        }
    }
    // `wanted` belongs to the cloned object, so it is in the map, even when it is the Transform.
    if (wantedCopy) *wantedCopy = static_cast<Component*>(remap.copies.at(wanted));
    world.EndBatch();
    return copy;
}

}  // namespace

Component* InstantiateComponent(const Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    if (!IsAlive(original)) throw std::invalid_argument("the component to instantiate is null");
    Component* copy = nullptr;
    Clone(original->gameObject(), parent, position, rotation, original, &copy);
    return copy;
}

GameObject* InstantiateObject(const GameObject* original, Transform* parent) {
    return Clone(original, parent, nullptr, nullptr);
}

GameObject* InstantiateObject(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                              Transform* parent) {
    return Clone(original, parent, &position, &rotation);
}

}  // namespace engine
