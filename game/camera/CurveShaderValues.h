// A decoration mesh's two shader values, as camera-side followers set them;
// the world's procedural curve mesh provides it.
#pragma once

namespace game {

class ICurveShaderValues {
public:
    virtual ~ICurveShaderValues() = default;

    virtual void SetShaderFloatA(float value) = 0;
    virtual void SetShaderFloatB(float value) = 0;
};

}  // namespace game
