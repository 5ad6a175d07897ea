// A rope between two anchor objects: a chain of link bodies copied from a
// prefab and joined one to the next, the first to the start anchor's body
// and the last to the end anchor's, with a spline through the links for
// whatever draws or perches on the rope. While the rope moves it keeps its
// two anchor bodies within a band around the length it was built at: pulled
// in when the anchors are farther apart than the allowed stretch, pushed out
// when they come closer than the built length.
#pragma once

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineMesh.h"

namespace game {

class Rope : public MonoBehaviour {
    ENGINE_OBJECT(Rope, MonoBehaviour)
public:
    // Scene conventions.
    static constexpr const char* kSplineName = "Rope Spline";
    static constexpr const char* kContainerName = "Links";
    static constexpr const char* kContainerSuffix = " Links";
    static constexpr const char* kStartNodeName = "Rope Start";
    static constexpr const char* kEndNodeName = "Rope End";

    float linkCount = 3;
    bool hingeToEnd = false;
    bool nodePerLink = false;
    // The rope mesh's segment count while the rope moves; 0 or less leaves it.
    int segmentsWhileMoving = 10;
    float maxStretch = 0.1f;
    bool adaptAnchors = true;
    Ref<Transform> startAnchor;
    Ref<Transform> endAnchor;
    Ref<GameObject> linkPrefab;

    // Run-time state.
    Ref<Rigidbody> startBody;
    Ref<Rigidbody> endBody;
    Ref<Rigidbody> firstLinkBody;
    Ref<Spline> ropeSpline;
    Ref<SplineMesh> ropeMesh;
    float restLength = 0;
    float maxLength = 0;
    bool moving = false;
    int savedSegmentCount = 0;
    std::vector<Ref<GameObject>> createdObjects;
    Ref<SplineAttachedObject> carrier;

    void Awake() override;
    void Update() override;
    void BuildRope();

    // The links of the current build, from the start.
    std::vector<Rigidbody*> Links() const;

private:
    GameObject* FindContainer() const;
    Spline* FindSpline() const;
    void RemovePreviousBuild();
    void AdaptAnchors();

    Ref<GameObject> container_;
};

}  // namespace game
