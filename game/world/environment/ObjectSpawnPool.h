// Endless-looking scenery from a fixed set of pieces: a piece that scrolls
// out of the view on the left goes back into its kind's pool, and whenever
// the rightmost piece of a kind comes close to the camera, a random pooled
// piece of that kind is placed right after it. Each kind forms one
// continuous row whose depths may follow a repeating sequence.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/framework/Singleton.h"

namespace game {

enum class PooledObjectKind { FarHills = 0, Clouds = 1, Trees = 2, Ground = 3, Foreground = 4 };

class PooledObject : public RegisteredBehaviour<PooledObject> {
    ENGINE_OBJECT(PooledObject, RegisteredBehaviour<PooledObject>)
public:
    float width = 0;
    float visibleWidth = 0;
    PooledObjectKind kind = PooledObjectKind::Ground;
    // Carries the inspector button that measures the piece; holds no game data.
    InspectorButtonSlot calculateFromBoundsButton;

    // The right edge used to place the next piece after this one.
    float PlacementEdge() const;
    // The right edge used to decide that the piece has left the view.
    Vector3 VisibleEdge() const;

    void CalculateFromBounds();
    void Update() override;
    void OnDrawGizmos() override;
};

struct CyclicFloatSequence {
    PooledObjectKind kind = PooledObjectKind::Ground;
    std::vector<float> values;
    int index = 0;

    // std::out_of_range for an empty sequence.
    float Current() const;
};

class ObjectSpawnPool : public Singleton<ObjectSpawnPool> {
    ENGINE_OBJECT(ObjectSpawnPool, Singleton<ObjectSpawnPool>)
public:
    float spawnAhead = 1.5f;
    // At most one is used per kind: the last one listed for it.
    std::vector<CyclicFloatSequence> depthSequences;

    // Run-time state.
    std::map<PooledObjectKind, std::list<Ref<PooledObject>>> freePieces;
    std::map<PooledObjectKind, Ref<PooledObject>> lastPlaced;
    std::map<PooledObjectKind, CyclicFloatSequence> sequences;

    void Start() override;
    void Update() override;

    // Puts a piece into its kind's pool and deactivates it.
    void Return(PooledObject* piece);
};

}  // namespace game

ENGINE_ENUM(game::PooledObjectKind, {"FarHills", 0}, {"Clouds", 1}, {"Trees", 2}, {"Ground", 3}, {"Foreground", 4})
ENGINE_DECLARE_RECORD(game::CyclicFloatSequence)
