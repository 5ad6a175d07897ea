#include "game/world/LineCloner.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

Transform* Container(Transform* of) {
    for (int i = 0; i < of->childCount(); ++i)
        if (of->GetChild(i)->gameObject()->name() == LineCloner::kContainerName) return of->GetChild(i);
    return nullptr;
}

}  // namespace

void LineCloner::Start() {
    if (!Container(transform())) Clone();
}

void LineCloner::Clone() {
    // Destroy is deferred: the old row leaves the object now, so that the
    // template below does not copy it.
    if (Transform* old = Container(transform())) {
        old->SetParent(nullptr, true);
        Object::Destroy(old->gameObject());
    }
    const Bounds bounds = GameUtil::GetChildRendererBounds(gameObject());
    const Vector3 at = transform()->position();
    GameObject* templateCopy = InstantiateObject(gameObject(), at, transform()->rotation());
    // Taken off at once: a copy that kept it would clone itself at start.
    if (auto* cloner = templateCopy->GetComponent<LineCloner>()) Object::DestroyImmediate(cloner);
    GameObject* container = GameObject::Create(kContainerName);
    container->transform()->SetParent(transform(), false);
    container->transform()->set_localPosition(Vector3::zero());
    float x = at.x;
    for (int i = 0; i < count; ++i) {
        x += bounds.size().x;
        GameObject* copy = InstantiateObject(templateCopy, Vector3(x, at.y, at.z), transform()->rotation());
        copy->set_name(gameObject()->name() + " (" + std::to_string(i) + ")");
        copy->transform()->SetParent(container->transform(), true);
    }
    Object::DestroyImmediate(templateCopy);
}

ENGINE_REGISTER(LineCloner) {
    type.Field("count", &LineCloner::count)
        .Field("offset", &LineCloner::offset)
        .Tooltip("postion offset to line")
        .Button("Clone")
        .Method("Clone", &LineCloner::Clone);
}

}  // namespace game
