// Inside the animation module: the members an animator's clips write, bound
// once per controller, and the per-frame blend of the curves that reach them.
// Nothing here allocates per frame, except reading or writing a vector or
// colour member that only the registry's values can reach.
//
// A frame: BeginFrame; for each layer BeginLayer, Sample for each playing
// clip with its weight, EndLayer with the layer's weight; then Apply. Within a
// layer, the weight that no playing clip gives a channel goes to the value the
// member had when it was bound (so a member fades back to it when the clip that
// animates it fades out); a layer of weight w moves the layers below it that
// far towards its own value. A member that stops being animated is written its
// bound value once, then left alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AnimationClip;
class AnimationCurve;
class GameObject;
class Object;
struct ObjectLife;

namespace detail {

class CurveBindings {
public:
    CurveBindings();
    ~CurveBindings();

    // Binds the curves of `clips` to members below `root`. A curve whose
    // object, component or member is missing is left out, with a warning
    // that names `context`, which must outlive the bindings.
    void Build(GameObject& root, const std::vector<const AnimationClip*>& clips, const Object* context);

    void BeginFrame();
    void BeginLayer();
    // `clip` indexes the list given to Build; `time` is in seconds of the clip.
    void Sample(size_t clip, float time, float weight);
    void EndLayer(float weight);
    // Returns false, having stopped at once, when `guard` reads null after a
    // write that may run game code (a property setter, SetActive).
    bool Apply(const std::shared_ptr<ObjectLife>& guard);

private:
    struct Member;
    struct Curve {
        const AnimationCurve* curve;
        int channel;
    };

    int Bind(GameObject& root, const AnimationClip& clip, size_t curveIndex);
    void Read(Member& m, Object& owner, float* out);
    void Write(Member& m, Object& owner, const float* in);

    const Object* context_ = nullptr;
    std::vector<Member> members_;
    std::vector<std::vector<Curve>> clipCurves_;
    // Per channel.
    std::vector<float> defaults_, values_, layerSum_, layerWeight_;
    std::vector<uint32_t> layerStamp_, frameStamp_;
    std::vector<int> layerTouched_;
    uint32_t frame_ = 1, layer_ = 0;
};

}  // namespace detail
}  // namespace engine
