// A component that wants to hear when the spline its attached object stands
// on has been shaped: the attached object registers every one on its object
// and below with its spline's events when it starts.
#pragma once

namespace game {

class ISplineShapingListener {
public:
    virtual ~ISplineShapingListener() = default;
    virtual void OnSplineShapingFinished() = 0;
};

}  // namespace game
