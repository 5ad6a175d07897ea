/*
 * Builds a chain of jointed link bodies between two anchors, with an optional spline drawn along
 * it, and then tends it each frame. Awake looks for the container of an earlier build and reuses
 * it, or else calls BuildRope. The finders and BuildRope must agree on names and parents, since
 * that is how an existing rope is recognised. Update watches whether the first link sleeps: while
 * it is awake the end bodies may be adjusted, and when it falls asleep the spline can be redrawn
 * at its full segment count.
 */
#include "game/world/Rope.h"

#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

Rigidbody* FirstBodyInChildren(Transform* anchor) {
    return anchor ? anchor->gameObject()->GetComponentInChildren<Rigidbody>() : nullptr;
}

Transform* DirectChild(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name() == name) return parent->GetChild(i);
    return nullptr;
}

// Destroy is deferred, so a node is taken off its anchor first: a search by
// name must not find it again.
void DetachAndDestroy(Transform* node) {
    node->SetParent(nullptr, true);
    Object::Destroy(node->gameObject());
}

}  // namespace

// Looks where BuildRope puts the container: beside the carrier when there is one, so that the
// carrier's movement does not drag the links along, else under the rope itself. A carrier without
// a parent leaves the container at the scene root, hence the search by name. This reads carrier,
// so Awake sets that first.
GameObject* Rope::FindContainer() const {
    if (carrier) {
        const std::string name = carrier->gameObject()->name() + kContainerSuffix;
        Transform* parent = carrier->transform()->parent();
        if (!parent) return GameObject::Find(name);
        Transform* sibling = DirectChild(parent, name);
        return sibling ? sibling->gameObject() : nullptr;
    }
    Transform* child = DirectChild(transform(), kContainerName);
    return child ? child->gameObject() : nullptr;
}

// The rope's own child comes first, then a sibling; at the scene root there is no parent and
// DirectChild returns null.
Spline* Rope::FindSpline() const {
    Transform* child = DirectChild(transform(), kSplineName);
    if (!child) child = DirectChild(transform()->parent(), kSplineName);
    return child ? child->GetComponent<Spline>() : nullptr;
}

void Rope::Awake() {
    if (!endAnchor) return;
    startBody = Ref(FirstBodyInChildren(startAnchor.get()));
    endBody = Ref(FirstBodyInChildren(endAnchor.get()));
    carrier = Ref(GetComponentInParent<SplineAttachedObject>());
    container_ = Ref(FindContainer());
    if (!container_) {
        BuildRope();
    } else {
        // For a reused rope the anchors' present distance becomes the rest length.
        restLength = Vector3::Distance(startAnchor->position(), endAnchor->position());
        maxLength = restLength * (1 + maxStretch);
        ropeSpline = Ref(FindSpline());
        ropeMesh = Ref(ropeSpline ? ropeSpline->GetComponent<SplineMesh>() : nullptr);
        Transform* first = container_->transform()->childCount() > 0 ? container_->transform()->GetChild(0) : nullptr;
        firstLinkBody = Ref(first ? first->GetComponent<Rigidbody>() : nullptr);
    }
    // Taken before Update can lower the count. As moving starts true, the full count stays until
    // the rope has rested once and woken again.
    savedSegmentCount = ropeMesh ? ropeMesh->segmentCount : 0;
    moving = true;
}

void Rope::RemovePreviousBuild() {
    // Without a list of created objects, as after reusing a found container, the old nodes are
    // looked up by name. Nodes on the links need no search: they go with the container.
    if (createdObjects.empty()) {
        if (container_) Object::Destroy(container_.get());
        if (startAnchor)
            if (Transform* node = DirectChild(startAnchor.get(), kStartNodeName)) DetachAndDestroy(node);
        while (Transform* node = DirectChild(endAnchor.get(), kEndNodeName)) DetachAndDestroy(node);
    } else {
        for (const Ref<GameObject>& made : createdObjects)
            if (made) Object::Destroy(made.get());
        createdObjects.clear();
    }
    container_ = nullptr;
}

void Rope::BuildRope() {
    if (!endAnchor) {
        Debug::LogWarning("a rope needs an end anchor: " + GameUtil::GetPath(gameObject()), this);
        return;
    }
    // Both checks stand before the removal, so a build that throws leaves the old rope in place.
    if (!startAnchor) throw std::invalid_argument("a rope needs a start anchor: " + GameUtil::GetPath(gameObject()));
    if (!linkPrefab) throw std::invalid_argument("a rope needs a link prefab: " + GameUtil::GetPath(gameObject()));
    RemovePreviousBuild();

    ropeSpline = Ref(FindSpline());
    if (ropeSpline) {
        // Nodes are added in rope order: start, links, end.
        ropeSpline->nodes.clear();
        GameObject* node = ropeSpline->AddSplineNode();
        node->set_name(kStartNodeName);
        createdObjects.push_back(Ref(node));
        node->transform()->SetParent(startAnchor.get(), false);
        node->transform()->set_localPosition(Vector3::zero());
    }
    ropeMesh = Ref(ropeSpline ? ropeSpline->GetComponent<SplineMesh>() : nullptr);

    const Vector3 d = endAnchor->position() - startAnchor->position();
    restLength = d.magnitude();
    maxLength = restLength * (1 + maxStretch);
    // With anchors 4 apart and maxStretch 0.25 the links share 5 units: ten links take 0.5 each.
    const float step = maxLength / linkCount;
    const Vector3 u = d.normalized();
    // Turns a link's local up along the rope, so that local (0, 1, 0) is its end towards the end
    // anchor.
    const Quaternion rotation = Quaternion::FromToRotation(Vector3::up(), u);

    GameObject* container =
        GameObject::Create(carrier ? carrier->gameObject()->name() + kContainerSuffix : kContainerName);
    Transform* containerParent = carrier ? carrier->transform()->parent() : transform();
    if (containerParent) container->transform()->SetParent(containerParent, true);
    container_ = Ref(container);
    createdObjects.push_back(Ref(container));

    Rigidbody* previous = startBody.get();
    Vector3 position = startAnchor->position();
    firstLinkBody = nullptr;
    GameObject* last = nullptr;
    for (int i = 0; float(i) < linkCount; ++i) {
        GameObject* link = InstantiateObject(linkPrefab.get(), position, rotation);
        Vector3 scale = link->transform()->localScale();
        // A link reaches from -1 to 1 in its local y, so the scale is half its length: 0.25 for a
        // step of 0.5.
        scale.y = step * 0.5f;
        link->transform()->set_localScale(scale);
        // The first link starts from the anchor, the later ones from the centre of the link
        // before: 0.25, 0.75, 1.25 along the rope for a step of 0.5.
        link->transform()->set_position(position + u * (i == 0 ? step * 0.5f : step));
        auto* body = link->GetComponent<Rigidbody>();
        if (auto* joint = link->GetComponent<Joint>()) joint->set_connectedBody(previous);
        previous = body;
        if (i == 0) firstLinkBody = Ref(body);
        link->set_name(linkPrefab->name() + " (" + std::to_string(i) + ")");
        // The last link gets no node, as the end anchor's node follows it. Without nodePerLink
        // only one link near the middle gets one: index 5 of ten links, and none for two links,
        // where the middle is the last.
        if (ropeSpline && float(i) < linkCount - 1 && (nodePerLink || i == int(std::floor(linkCount * 0.5f)))) {
            GameObject* node = ropeSpline->AddSplineNode();
            node->set_name("Rope Node " + std::to_string(i));
            node->transform()->SetParent(link->transform(), false);
            node->transform()->set_localPosition({0, 1, 0});
        }
        link->transform()->SetParent(container->transform(), true);
        position = link->transform()->position();
        last = link;
    }

    if (last) {
        if (hingeToEnd) {
            auto* hinge = last->AddComponent<HingeJoint>();
            hinge->set_axis({0, 0, 1});
            hinge->set_connectedBody(endAnchor->GetComponent<Rigidbody>());
        } else {
            // Pins the last link's far end to the end body's origin and leaves the angular motions
            // as they are. Automatic configuration is turned off, or it would replace the zero
            // connected anchor set here.
            auto* lock = last->AddComponent<ConfigurableJoint>();
            lock->set_xMotion(ConfigurableJointMotion::Locked);
            lock->set_yMotion(ConfigurableJointMotion::Locked);
            lock->set_zMotion(ConfigurableJointMotion::Locked);
            lock->set_anchor({0, 1, 0});
            lock->set_autoConfigureConnectedAnchor(false);
            lock->set_connectedAnchor(Vector3::zero());
            lock->set_connectedBody(endBody.get());
        }
    }

    if (ropeSpline) {
        GameObject* node = ropeSpline->AddSplineNode();
        node->set_name(kEndNodeName);
        createdObjects.push_back(Ref(node));
        node->transform()->SetParent(endAnchor.get(), false);
        node->transform()->set_localPosition(Vector3::zero());
        ropeSpline->UpdateSpline();
    }
}

std::vector<Rigidbody*> Rope::Links() const {
    std::vector<Rigidbody*> links;
    if (!container_) return links;
    Transform* c = container_->transform();
    for (int i = 0; i < c->childCount(); ++i)
        if (auto* body = c->GetChild(i)->GetComponent<Rigidbody>()) links.push_back(body);
    return links;
}

// Brings the distance between the end bodies back into restLength to maxLength, sharing the
// correction equally. With limits 4 and 5, anchors 6 apart move each body 0.5 inwards; anchors 3
// apart make half -0.5, which moves them outwards.
void Rope::AdaptAnchors() {
    const Vector3 d = endAnchor->position() - startAnchor->position();
    const float length = d.magnitude();
    float target;
    if (length >= maxLength)
        target = maxLength;
    else if (length <= restLength)
        target = restLength;
    else
        return;
    // A rope with no rest length is left alone.
    if (target == 0) return;
    const Vector3 u = d.normalized();
    const float half = (length - target) * 0.5f;
    if (startBody) startBody->set_position(startAnchor->position() + u * half);
    if (endBody) endBody->set_position(endAnchor->position() - u * half);
}

void Rope::Update() {
    if (!endAnchor) return;
    // The first link stands for the whole rope; without one the rope counts as at rest.
    const bool awake = firstLinkBody && !firstLinkBody->IsSleeping();
    if (awake) {
        // A resting rope is drawn at its full count; a swinging one is
        // rebuilt every frame, so it makes do with fewer segments.
        if (!moving && ropeMesh && segmentsWhileMoving >= 1) ropeMesh->segmentCount = segmentsWhileMoving;
        moving = true;
        if (adaptAnchors) AdaptAnchors();
    } else if (moving) {
        moving = false;
        if (segmentsWhileMoving >= 1) {
            // The full count goes back before the redraw, which would otherwise use the reduced
            // one.
            if (ropeMesh) ropeMesh->segmentCount = savedSegmentCount;
            if (ropeSpline) ropeSpline->UpdateSpline();
        }
    }
}

ENGINE_REGISTER(Rope) {
    type.Field("linkCount", &Rope::linkCount)
        .Field("hingeToEnd", &Rope::hingeToEnd)
        .Field("nodePerLink", &Rope::nodePerLink)
        .Field("segmentsWhileMoving", &Rope::segmentsWhileMoving)
        .Field("maxStretch", &Rope::maxStretch)
        .Field("adaptAnchors", &Rope::adaptAnchors)
        .Tooltip("should this rope adapt its anchors to limit overlength and maximum stretch")
        .Field("startAnchor", &Rope::startAnchor)
        .Field("endAnchor", &Rope::endAnchor)
        .Field("linkPrefab", &Rope::linkPrefab)
        .Field("startBody", &Rope::startBody)
        .RuntimeState()
        .Field("endBody", &Rope::endBody)
        .RuntimeState()
        .Field("firstLinkBody", &Rope::firstLinkBody)
        .RuntimeState()
        .Field("ropeSpline", &Rope::ropeSpline)
        .RuntimeState()
        .Field("ropeMesh", &Rope::ropeMesh)
        .RuntimeState()
        .Field("restLength", &Rope::restLength)
        .RuntimeState()
        .Field("maxLength", &Rope::maxLength)
        .RuntimeState()
        .Field("moving", &Rope::moving)
        .RuntimeState()
        .Field("savedSegmentCount", &Rope::savedSegmentCount)
        .RuntimeState()
        .Field("createdObjects", &Rope::createdObjects)
        .RuntimeState()
        .Field("carrier", &Rope::carrier)
        .RuntimeState();
}

}  // namespace game
