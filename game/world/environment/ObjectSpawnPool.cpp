/*
 * Keeps one row of scenery per kind going by moving pieces between the row and a free list. Start
 * finds the right end of each row among the pieces in the scene; after that each piece checks in
 * its own Update whether it has left the view and hands itself to Return, while the pool's Update
 * appends free pieces at the right ends. Both sides meet in freePieces and lastPlaced, which are
 * keyed by kind.
 */
#include "game/world/environment/ObjectSpawnPool.h"

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gizmos.h"
#include "game/camera/GameCamera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

Camera* RequireGameCamera() {
    Camera* camera = GameCamera::GetCamera();
    if (!camera) throw NullReferenceError("the spawn pool needs a game camera");
    return camera;
}

std::string KindName(PooledObjectKind kind) {
    const char* name = engine::EnumTraits<PooledObjectKind>::Info().NameOf(int64_t(kind));
    return name ? name : std::to_string(int(kind));
}

}  // namespace

float PooledObject::PlacementEdge() const { return transform()->position().x + width * 0.5f; }

Vector3 PooledObject::VisibleEdge() const { return transform()->position() + Vector3(visibleWidth * 0.5f, 0, 0); }

// Extents are half sizes, hence the doubling. Both widths are overwritten with the same value, so
// a difference set by hand is lost.
void PooledObject::CalculateFromBounds() {
    const Bounds bounds = GameUtil::GetChildRendererBounds(gameObject());
    width = visibleWidth = 2 * bounds.extents.x;
}

void PooledObject::Update() {
    ObjectSpawnPool* pool = ObjectSpawnPool::Instance();
    if (!pool) return;
    Camera* camera = RequireGameCamera();
    const Vector3 edge = VisibleEdge();
    const Vector3 viewport = camera->WorldToViewportPoint(edge);
    // In front of the camera, a viewport x below 0 means left of the screen. At or behind the
    // camera plane the projected x is no guide, so the world x is compared with the camera's
    // instead.
    const bool gone = viewport.z > 0 ? viewport.x < 0 : edge.x < camera->transform()->position().x;
    if (gone) pool->Return(this);
}

void PooledObject::OnDrawGizmos() {
    const Vector3 centre = transform()->position();
    Gizmos::set_color(Color::red());
    Gizmos::DrawLine(centre - Vector3(visibleWidth * 0.5f, 0, 0), centre + Vector3(visibleWidth * 0.5f, 0, 0));
    Gizmos::set_color(Color::green());
    Gizmos::DrawLine(centre - Vector3(width * 0.5f, 0, 0), centre + Vector3(width * 0.5f, 0, 0));
}

float CyclicFloatSequence::Current() const {
    if (values.empty()) throw std::out_of_range("the depth sequence of " + KindName(kind) + " has no values");
    // The index only grows and is wrapped here: with 3 values, index 4 reads the second one.
    return values[size_t(index) % values.size()];
}

void ObjectSpawnPool::Start() {
    freePieces.clear();
    lastPlaced.clear();
    sequences.clear();
    // Each kind gets an entry, even one without pieces; its null row end makes Update pass over
    // it.
    for (const engine::EnumMember& member : engine::EnumTraits<PooledObjectKind>::Info().members) {
        const auto kind = PooledObjectKind(member.value);
        freePieces[kind];
        lastPlaced[kind] = nullptr;
    }
    // The pieces placed in the scene start each row; the pools start empty.
    for (PooledObject* piece : PooledObject::GetInstances()) {
        Ref<PooledObject>& last = lastPlaced[piece->kind];
        if (!last || piece->PlacementEdge() > last->PlacementEdge()) last = Ref(piece);
    }
    // These are copies, so the advancing index leaves the configured depthSequences as they were.
    for (const CyclicFloatSequence& sequence : depthSequences) sequences[sequence.kind] = sequence;
}

// Works in two passes: the first chooses and positions at most one piece per kind, the second
// moves the row ends, empties the pool entries and activates. A piece is therefore in place and
// out of the pool before it becomes active.
void ObjectSpawnPool::Update() {
    const float cameraX = RequireGameCamera()->transform()->position().x;
    std::vector<PooledObject*> placed;
    for (auto& [kind, last] : lastPlaced) {
        // With the camera at x 10 and spawnAhead 1.5, a row is extended once its end lies left of
        // 11.5.
        if (!last || last->PlacementEdge() >= cameraX + spawnAhead) continue;
        std::list<Ref<PooledObject>>& pool = freePieces[kind];
        if (pool.empty()) continue;
        auto it = pool.begin();
        // This relies on Range leaving out its upper bound, as the end iterator must not be
        // dereferenced.
        std::advance(it, engine::Random::Range(0, int(pool.size())));
        PooledObject* piece = it->get();
        float depth = last->transform()->position().z;
        if (auto sequence = sequences.find(kind); sequence != sequences.end()) {
            depth = sequence->second.Current();
            // The sequence advances only when a piece is really placed, so an empty pool skips no
            // depth.
            ++sequence->second.index;
        }
        // The position is the piece's centre: after an edge at 12, a piece of width 6 goes to 15
        // and its left edge meets 12. The height is inherited from the previous piece.
        piece->transform()->set_position(
            Vector3(last->PlacementEdge() + piece->width * 0.5f, last->transform()->position().y, depth));
        placed.push_back(piece);
    }
    for (PooledObject* piece : placed) {
        lastPlaced[piece->kind] = Ref(piece);
        // Matching by pointer removes every entry of the piece, even if it was returned more than
        // once.
        freePieces[piece->kind].remove_if([piece](const Ref<PooledObject>& p) { return p.get() == piece; });
        piece->gameObject()->SetActive(true);
    }
}

void ObjectSpawnPool::Return(PooledObject* piece) {
    // Returning the end of a row is a broken contract, but the piece is
    // pooled all the same.
    if (lastPlaced[piece->kind].get() == piece)
        Debug::LogError("the end of the " + KindName(piece->kind) + " row was returned to the pool", piece);
    freePieces[piece->kind].push_back(Ref(piece));
    piece->gameObject()->SetActive(false);
}

ENGINE_REGISTER(PooledObject) {
    type.Field("width", &PooledObject::width)
        .Field("visibleWidth", &PooledObject::visibleWidth)
        .Field("kind", &PooledObject::kind)
        .Field("calculateFromBoundsButton", &PooledObject::calculateFromBoundsButton)
        .Button("CalculateFromBounds")
        .Method("CalculateFromBounds", &PooledObject::CalculateFromBounds);
}

// Only the settings are registered; Start rebuilds the maps from them and from the scene.
ENGINE_REGISTER(ObjectSpawnPool) {
    type.Field("spawnAhead", &ObjectSpawnPool::spawnAhead).Field("depthSequences", &ObjectSpawnPool::depthSequences);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::CyclicFloatSequence, CyclicFloatSequence) {
    type.Field("kind", &game::CyclicFloatSequence::kind)
        .Field("values", &game::CyclicFloatSequence::values)
        .Field("index", &game::CyclicFloatSequence::index);
}
