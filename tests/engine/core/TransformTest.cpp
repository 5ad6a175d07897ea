/*
 * Exercises Transform: world values composed from local ones along the parent chain, the caches
 * behind them, re-parenting, path and sibling queries, and the turning and moving helpers. The
 * tests build small hierarchies, change one node and read another below it, so a cached value that
 * misses a change comes out wrong. Comparisons allow a small tolerance where rotations bring in
 * rounding, but the test of the rotation and matrix caches compares bytes, because a refreshed
 * cache must equal a product computed from scratch.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Transforms = testing_support::WorldTest;

// Checks each axis by itself, so a failure names the one that is off. The tolerance absorbs
// rounding from the trigonometry in rotations.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Transforms, WorldValuesComposeThroughTheHierarchy) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C")->transform();
    // Both are still at the origin, so keeping the world pose leaves the child's local values as
    // they were.
    c->SetParent(p);
    p->set_position({1, 2, 3});
    p->set_localRotation(Quaternion::Euler(0, 90, 0));
    p->set_localScale({2, 2, 2});
    c->set_localPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), then
    // moved by (1, 2, 3) to (3, 2, 3).
    ExpectNear(c->position(), {3, 2, 3});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    ExpectNear(c->InverseTransformPoint(c->position()), {0, 0, 0});
    // One vector through three rules: a point takes scale, rotation and position, a direction
    // takes rotation only, and a vector takes scale and rotation.
    ExpectNear(p->TransformPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(Transforms, CachedWorldPositionFollowsAncestorChanges) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    b->SetParent(a);
    c->SetParent(b);
    c->set_localPosition({1, 0, 0});
    // Reading here gives the cache a chance to fill, so the changes that follow must invalidate
    // it.
    ExpectNear(c->position(), {1, 0, 0});
    a->set_position({0, 5, 0});
    ExpectNear(c->position(), {1, 5, 0});
    b->set_localPosition({0, 0, 2});
    // Nothing is rotated or scaled, so the offsets simply add up: (0, 5, 0) + (0, 0, 2) + (1, 0,
    // 0).
    ExpectNear(c->position(), {1, 5, 2});
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    struct Case {
        const char* name;
        bool worldPositionStays;
        Vector3 expectedWorld;
    };
    // The child is at (1, 1, 1) when it gets a parent at (10, 0, 0). Keeping the world pose turns
    // its local position into (-9, 1, 1); otherwise the local (1, 1, 1) stays and the world
    // position becomes (11, 1, 1).
    const Case cases[] = {{"stays", true, {1, 1, 1}}, {"moves with parent", false, {11, 1, 1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* p = GameObject::Create("P")->transform();
        Transform* c = GameObject::Create("C")->transform();
        p->set_position({10, 0, 0});
        c->set_position({1, 1, 1});
        c->SetParent(p, k.worldPositionStays);
        ExpectNear(c->position(), k.expectedWorld);
        EXPECT_EQ(c->parent(), p);
        EXPECT_EQ(p->childCount(), 1);
    }
}

TEST_F(Transforms, ParentingUnderADescendantIsRefused) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    b->SetParent(a);
    // b already hangs under a, so accepting this would close a loop and a walk up the parents
    // would never end. The call logs an error and leaves a without a parent.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "descendants"), 1);
}

TEST_F(Transforms, HierarchyQueries) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* arm = GameObject::Create("Arm")->transform();
    Transform* hand = GameObject::Create("Hand")->transform();
    arm->SetParent(root);
    hand->SetParent(arm);
    EXPECT_EQ(root->Find("Arm/Hand"), hand);
    EXPECT_EQ(root->Find("Hand"), nullptr) << "Find walks a path of children, not all descendants";
    EXPECT_EQ(hand->root(), root);
    // IsChildOf counts the transform itself as well as its ancestors.
    EXPECT_TRUE(hand->IsChildOf(hand));
    EXPECT_TRUE(hand->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(hand));
    EXPECT_EQ(GameObject::Find("Root/Arm/Hand"), hand->gameObject());
    // A bare name given to GameObject::Find matches at any depth, unlike Transform::Find above.
    EXPECT_EQ(GameObject::Find("Hand"), hand->gameObject());
    EXPECT_EQ(GameObject::Find("/Arm"), nullptr) << "a leading slash starts at a root";
    hand->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hand"), nullptr) << "Find sees active objects only";
}

TEST_F(Transforms, SiblingIndices) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    for (Transform* t : {a, b, c}) t->SetParent(p);
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    // The order is now c, a, b.
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, which makes the order c, b, a.
    a->SetSiblingIndex(5);
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_THROW(p->GetChild(3), std::out_of_range);
}

TEST_F(Transforms, LookAtAndRotate) {
    Transform* t = GameObject::Create("T")->transform();
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), {0, 0, -1});
    t->set_rotation(Quaternion::identity());
    t->Rotate(Vector3(0, 90, 0));
    ExpectNear(t->forward(), {1, 0, 0});
    // Translate works in the object's own space by default: after the turn its local z points
    // along world x, so it moves to (2, 0, 0). With Space::World the same vector adds to z
    // instead.
    t->Translate(Vector3(0, 0, 2));
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate(Vector3(0, 0, 2), Space::World);
    ExpectNear(t->position(), {2, 0, 2});
}

}  // namespace

namespace {

// The world matrix and the world rotation are cached apart: whichever of the
// two was read between changes, each must follow every change above, and
// come out as the chain's own products (parent first) to the bit.
TEST_F(Transforms, WorldRotationAndMatrixEachFollowChangesAbove) {
    struct Case {
        const char* name;
        // These two say which cached value is refreshed before each change. A change that marks
        // only one of them outdated, or stops at a node already marked, fails in at least one kind
        // of row.
        bool readMatrix;
        bool readRotation;
    } cases[] = {
        {"only matrices read in between", true, false},
        {"only rotations read in between", false, true},
        {"both read in between", true, true},
        {"nothing read in between", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* a = GameObject::Create("A")->transform();
        Transform* b = GameObject::Create("B")->transform();
        Transform* leaf = GameObject::Create("Leaf")->transform();
        // With false the local values are kept as they are, so no conversion from world space adds
        // rounding.
        b->SetParent(a, false);
        leaf->SetParent(b, false);
        b->set_localRotation(Quaternion::Euler(0, 30, 0));
        leaf->set_localPosition({0, 0, 1});
        leaf->set_localRotation(Quaternion::Euler(15, 0, 5));
        Transform* other = GameObject::Create("Other")->transform();
        other->set_localRotation(Quaternion::Euler(0, 0, 90));
        // Three ways for a leaf's world values to change from above: a rotation at the top, a
        // scale in the middle and a new parent with its own rotation. The changes add up, so b
        // keeps its scale of 2 when it moves under other.
        auto change = [&](int step) {
            if (step == 0) a->set_localRotation(Quaternion::Euler(40, 0, 0));
            if (step == 1) b->set_localScale({2, 1, 1});
            if (step == 2) b->SetParent(other, false);
        };
        for (int step = 0; step < 3; ++step) {
            if (c.readMatrix) leaf->localToWorldMatrix();
            if (c.readRotation) leaf->rotation();
            change(step);
            // Fetched after the change, since step 2 puts other in the place of a.
            Transform* top = b->parent();
            // Evaluates as (top * b) * leaf. Floating-point products depend on grouping, so
            // another order could differ in the last bits and fail the byte comparison.
            const Quaternion expected = top->localRotation() * b->localRotation() * leaf->localRotation();
            const Quaternion rotation = leaf->rotation();
            EXPECT_EQ(std::memcmp(&rotation, &expected, sizeof expected), 0) << "after change " << step;
            const Matrix4x4 world = Matrix4x4::TRS(top->localPosition(), top->localRotation(), top->localScale()) *
                                    Matrix4x4::TRS(b->localPosition(), b->localRotation(), b->localScale()) *
                                    Matrix4x4::TRS(leaf->localPosition(), leaf->localRotation(), leaf->localScale());
            EXPECT_EQ(std::memcmp(leaf->localToWorldMatrix().m, world.m, sizeof world.m), 0) << "after change " << step;
        }
    }
}

TEST_F(Transforms, HasChangedReachesEveryDescendant) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    b->SetParent(a);
    c->SetParent(b);
    b->set_localPosition({1, 0, 0});  // b and c dirty, not yet read
    // Clears the flags without reading any world value, so b and c are still dirty when a moves.
    for (Transform* t : {a, b, c}) t->hasChanged = false;
    a->set_position({0, 1, 0});
    EXPECT_TRUE(b->hasChanged);
    EXPECT_TRUE(c->hasChanged) << "a dirty node in between must not stop the flag";
    EXPECT_EQ(c->position(), Vector3(1, 1, 0));
}

}  // namespace
