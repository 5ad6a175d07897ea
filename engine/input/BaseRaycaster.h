// Something that finds what lies under a pointer for the event system: the
// physics ray caster on a camera, and the UI ray caster of a canvas. A live
// ray caster takes part in every EventSystem::RaycastAll; subclasses say how
// their hits rank against other ray casters'.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace engine {

class Camera;
class PointerEventData;
struct RaycastResult;

class BaseRaycaster : public MonoBehaviour {
    ENGINE_OBJECT(BaseRaycaster, MonoBehaviour)
public:
    // Appends the hits under the pointer, nearest first, each with `module`
    // set to this ray caster and `index` to its place among this call's hits.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    // The camera the hits are seen through; null for screen-space UI.
    virtual Camera* eventCamera() const = 0;
    // Between ray casters, the higher priority wins: first by their cameras'
    // depth, then by these.
    virtual int sortOrderPriority() const { return std::numeric_limits<int>::min(); }
    virtual int renderOrderPriority() const { return std::numeric_limits<int>::min(); }

    // Fills `out` (reusing its storage) with the live ray casters of the
    // current world, in the order they went live.
    static void GetAll(std::vector<BaseRaycaster*>& out);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
};

}  // namespace engine
