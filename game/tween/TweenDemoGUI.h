// The panel of the tween library's test scenes: it controls one running
// tween or group with playback buttons, a time-scale slider and, for a
// single tween, a grid of ease-kind buttons at the screen's right edge. It
// draws nothing while it holds no tween. The demos below make the tween
// their scene shows.
#pragma once

#include <memory>
#include <vector>

#include "game/framework/Common.h"
#include "game/tween/TweenBase.h"

namespace game {

class TweenSettings;

class TweenDemoGUI : public MonoBehaviour {
    ENGINE_OBJECT(TweenDemoGUI, MonoBehaviour)
public:
    std::shared_ptr<TweenBase> tween;
    float timeScale = 1.0f;

    // The ease grid's columns: the second starts at the kind of this index.
    static constexpr int kEaseColumnSplit = 16;
    static constexpr float kEaseColumnWidth = 100.0f;

    void OnGUI() override;

private:
    void DrawEaseGrid();
};

// Seven buttons, each replacing the running shake with a new one of 0.5 s.
class ShakeTweenDemo : public TweenDemoGUI {
    ENGINE_OBJECT(ShakeTweenDemo, TweenDemoGUI)
public:
    Ref<Transform> target;

    static constexpr float kDuration = 0.5f;

    void OnGUI() override;
    // Button `index` (0 to 6) of the panel.
    void Shake(int index);
};

// An endless ping-pong move to (9, 4, 0) that turns the material green.
class ColorTweenDemo : public TweenDemoGUI {
    ENGINE_OBJECT(ColorTweenDemo, TweenDemoGUI)
public:
    Ref<Transform> target;

    void Start() override;
};

// The settings both group demos give each member.
TweenSettings GroupDemoMemberSettings();

// The targets' tweens played one after another, twice.
class TweenSequenceDemo : public TweenDemoGUI {
    ENGINE_OBJECT(TweenSequenceDemo, TweenDemoGUI)
public:
    std::vector<Ref<Transform>> targets;

    void Start() override;
};

// Two tweens a target, started 1.25 s apart from one target to the next.
class TweenTimelineDemo : public TweenDemoGUI {
    ENGINE_OBJECT(TweenTimelineDemo, TweenDemoGUI)
public:
    std::vector<Ref<Transform>> targets;

    void Start() override;
};

// The material colour property the demos animate.
inline constexpr const char* kDemoColorProperty = "_Color";

}  // namespace game
