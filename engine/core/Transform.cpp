/*
 * Keeps each object's local pose and derives the world pose from it through the parent chain.
 * World setters convert to local values and pass through the local setters, which mark the whole
 * subtree so cached matrices and rotations are computed again. The hierarchy is also the ownership
 * tree: a parent's child list, or the scene's root list, owns each game object. SetParent
 * therefore moves ownership, scene and pose together before it tells components.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Transform) {
    type.Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::set_localScale)
        .Property("position", &Transform::position, &Transform::set_position)
        .Property("rotation", &Transform::rotation, &Transform::set_rotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles);
}

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // The whole subtree is walked, even below nodes already dirty: hasChanged
    // of every descendant must be set, whatever its owner reset.
    hasChanged = true;
    // Matrix and rotation are cached apart: each recompute clears only its own flag, so both must
    // be set here.
    dirty_ = true;
    rotationDirty_ = true;
    for (const auto& child : children_) child->transform()->MarkDirty();
}

void Transform::set_localPosition(const Vector3& value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::set_localRotation(const Quaternion& value) {
    // Normalized on the way in, so products with parent rotations stay free of scaling.
    localRotation_ = value.normalized();
    MarkDirty();
}

void Transform::set_localScale(const Vector3& value) {
    localScale_ = value;
    MarkDirty();
}

void Transform::RecomputeWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and then through the parent's.
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
}

void Transform::RecomputeRotation() const {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
}

void Transform::set_position(const Vector3& value) {
    set_localPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

void Transform::set_rotation(const Quaternion& value) {
    // World rotation is parent * local, so the local one is the parent's inverse * value.
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

// Multiplies scales axis by axis up the chain and leaves rotations out, so it is exact only where
// no rotated, unevenly scaled parent skews the axes. A scale of 2 under a parent of 3 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    set_rotation(rotation);
    set_position(position);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        set_position(position() + translation);
    else
        set_position(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
    if (relativeTo)
        set_position(position() + relativeTo->TransformDirection(translation));
    else
        set_position(position() + translation);
}

// A turn multiplied on the right is about the object's own axes; on the left, about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point: at (3,0,0), a half turn about y around (1,0,0) turns the
    // offset (2,0,0) into (-2,0,0) and lands at (-1,0,0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 forward = worldPosition - position();
    // A target at the same position gives no direction, so the rotation is kept.
    if (forward.sqrMagnitude() == 0.0f) return;
    set_rotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

// The list that owns this game object. The answer follows parent_ and scene_, so a caller that
// changes either must take the object out of the old list first.
std::vector<std::unique_ptr<GameObject>>& Transform::OwningList() const {
    return parent_ ? parent_->children_ : gameObject()->scene_->roots_;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child out of bounds");
    return children_[size_t(index)]->transform();
}

// Walks one name per segment, looking at direct children only and taking the first match. An empty
// path gives this transform, and "Arm/" gives the same as "Arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : t->children_)
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent a
// transform to itself.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

// SetParent takes the child out of children_, which is what ends the loop.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->transform()->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwningList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return int(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwningList();
    int from = GetSiblingIndex();
    // The target is the index after the move, with out-of-range values clamped: in A, B, C, D,
    // moving A to 2 gives B, C, A, D.
    int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(int(OwningList().size()) - 1); }

namespace {

void SetSceneRecursive(GameObject* go, Scene* scene, void (*assign)(GameObject*, Scene*)) {
    assign(go, scene);
    for (int i = 0; i < go->transform()->childCount(); ++i)
        SetSceneRecursive(go->transform()->GetChild(i)->gameObject(), scene, assign);
}

// Reaches only this object's own behaviours, and only those that override the message and are
// active and enabled.
void SendTransformMessage(GameObject* go, Message m) {
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<MonoBehaviour*>(c.get()); b && b->GetType().Overrides(m) && b->isActiveAndEnabled())
            World::current().Send(b, m);
}

}  // namespace

// Puts the object last among its new siblings. With worldPositionStays false the local values are
// kept, so the object moves in the world along with its new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("cannot parent a transform to itself or one of its descendants", gameObject());
        return;
    }
    GameObject* go = gameObject();
    // The world pose and active state are read before relinking, since they depend on the old
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = go->activeInHierarchy();
    Transform* oldParent = parent_;

    auto& from = OwningList();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == go; });
    // Holds the object while it is in neither list; without this, erasing its entry would destroy
    // it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    parent_ = parent;
    Scene* scene = parent ? parent->gameObject()->scene_ : go->scene_;
    // The subtree takes the new parent's scene, or keeps its own when it becomes a root. This must
    // come before OwningList is asked again, as a root's list is found through scene_.
    SetSceneRecursive(go, scene, [](GameObject* g, Scene* s) { g->scene_ = s; });
    OwningList().push_back(std::move(owned));

    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        // An axis the parent scales to zero gets local scale 0 instead of a division by zero;
        // otherwise world 6 under parent 3 gives 2.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = Vector3(div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z));
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
        // Scale and rotation were written past their setters, so the caches are marked here.
        MarkDirty();
        set_position(worldPos);
    } else {
        MarkDirty();
    }

    if (World::exists()) {
        // Messages go out only after links, scene and pose are in place, so receivers see the
        // finished move. Both the old and the new parent hear that their children changed.
        World::current().OnActiveChanged(go, wasActive);
        SendTransformMessage(go, Message::OnTransformParentChanged);
        if (oldParent) SendTransformMessage(oldParent->gameObject(), Message::OnTransformChildrenChanged);
        if (parent) SendTransformMessage(parent->gameObject(), Message::OnTransformChildrenChanged);
    }
}

}  // namespace engine
