/*
 * Draws playback controls for one tween and builds the tweens that the demo scenes show. The demos
 * assign the shared tween pointer in Start or, for the shake demo, on a button press, and the
 * panel's OnGUI then acts on whatever that pointer holds. ShakeTweenDemo replaces OnGUI with its
 * own buttons and does not call the panel's. The group demos share one recipe for their members
 * and differ in how they place them in time.
 */
#include "game/tween/TweenDemoGUI.h"

#include <cstdio>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/gui/GUI.h"
#include "engine/platform/Screen.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

// Formats a label and a number with two decimals, so "Elapsed" and 1.5 give "Elapsed 1.50". The
// buffer holds 63 characters and snprintf cuts anything longer.
std::string Fixed(const char* label, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f", label, double(value));
    return text;
}

}  // namespace

void TweenDemoGUI::OnGUI() {
    if (!tween) return;
    GUILayout::Label(Fixed("Elapsed", tween->totalElapsed()));
    if (GUILayout::Button("Play")) tween->Play();
    if (GUILayout::Button("Pause")) tween->Pause();
    if (GUILayout::Button("Reverse")) tween->Reverse();
    if (GUILayout::Button("Restart")) {
        // Rewinding only moves the time, so Play has to follow for a paused tween to run again;
        // true skips the start delay.
        tween->Rewind(true);
        tween->Play();
    }
    if (GUILayout::Button("Play backward")) {
        // Reverse() flips the direction, so it is called only when the direction is wrong; an
        // unconditional call would turn a tween that already runs backward. It also adjusts the
        // iteration index, which set_isReversed() does not.
        if (!tween->isReversed()) tween->Reverse();
        tween->Play();
    }
    if (GUILayout::Button("Play forward")) {
        if (tween->isReversed()) tween->Reverse();
        tween->Play();
    }
    if (GUILayout::Button("Finish")) tween->Finish();
    GUILayout::Label(Fixed("Time scale", tween->timeScale()));
    const float slid = GUILayout::HorizontalSlider(timeScale, 0.0f, 3.0f);
    // The scale is written only when the slider moves. Writing it on each call would overwrite a
    // time scale that other code gave the tween.
    if (slid != timeScale) {
        timeScale = slid;
        tween->set_timeScale(timeScale);
    }
    // A group fails this cast and gets no grid, since an ease kind is set on a single tween.
    if (std::dynamic_pointer_cast<Tween>(tween)) DrawEaseGrid();
}

void TweenDemoGUI::DrawEaseGrid() {
    const float width = float(Screen::width());
    const float height = float(Screen::height());
    GUILayout::BeginArea(Rect(width - 2 * kEaseColumnWidth, 0, kEaseColumnWidth, height));
    GUILayout::Label("Ease");
    // Relies on the ease kinds being numbered from 0 without gaps, as the index is cast straight
    // to a kind.
    for (int kind = 0; kind < kEaseKindCount; ++kind) {
        if (kind == kEaseColumnSplit) {
            // The first column must be closed before the second opens. One area is open at any
            // time, so the single EndArea after the loop suffices whether or not the split was
            // reached.
            GUILayout::EndArea();
            GUILayout::BeginArea(Rect(width - kEaseColumnWidth, 0, kEaseColumnWidth, height));
        }
        if (GUILayout::Button(EaseKindName(EaseKind(kind)))) {
            // The panel may have let go of the tween in a button above.
            if (auto single = std::dynamic_pointer_cast<Tween>(tween)) single->SetEaseKind(EaseKind(kind));
        }
    }
    GUILayout::EndArea();
}

namespace {

struct ShakeButton {
    const char* caption;
    ShakeParts parts;
    float strength;
    int frameInterval;
    // A second channel: rotation at 150.
    bool withRotation;
};

// The row order is the index that Shake() takes, so moving a row changes what a given index does.
constexpr ShakeButton kShakeButtons[] = {
    {"Shake position", ShakeParts::Position, 1, 1, false},
    {"Shake scale", ShakeParts::Scale, 2, 1, false},
    {"Shake rotation", ShakeParts::Rotation, 150, 1, false},
    {"Shake position and scale", ShakeParts::Position | ShakeParts::Scale, 1, 1, false},
    {"Shake position, rotation", ShakeParts::Position, 1, 1, true},
    {"Shake all", ShakeParts::Position | ShakeParts::Scale, 1, 1, true},
    {"Shake position every 2nd frame", ShakeParts::Position, 1, 2, false},
};

}  // namespace

void ShakeTweenDemo::OnGUI() {
    for (int i = 0; i < int(std::size(kShakeButtons)); ++i)
        if (GUILayout::Button(kShakeButtons[i].caption)) Shake(i);
}

// The index is not checked here; it must name a row of the table.
void ShakeTweenDemo::Shake(int index) {
    const ShakeButton& button = kShakeButtons[index];
    // The first press has no shake to end.
    if (tween) {
        // Seeking to the end first means the new shake starts from where the old one finishes
        // rather than from a pose halfway through it. Destroy then retires the old tween before
        // the pointer is replaced.
        tween->Finish();
        tween->Destroy();
    }
    TweenSettings settings;
    settings.AddShake(button.parts, button.frameInterval, false, Vector3::one() * button.strength);
    // Rotation gets its own channel because a channel has one strength for all its parts, and 150
    // would be far too much for position or scale. The two may share a tween since their parts
    // differ.
    if (button.withRotation) settings.AddShake(ShakeParts::Rotation, 1, false, Vector3::one() * 150.0f);
    tween = TweenManager::To(target.get(), kDuration, settings);
}

void ColorTweenDemo::Start() {
    TweenSettings settings;
    // A count of -1 makes the tween endless. At 4 seconds an iteration, a full trip out and back
    // takes 8 seconds, and Finish() has no effect on it.
    settings.AddPosition(false, Vector3(9, 4, 0))
        .AddMaterialColor(kDemoColorProperty, false, Color::green())
        .SetIterations(-1, LoopMode::PingPong);
    tween = TweenManager::To(target.get(), 4.0f, settings);
}

// Two ping-pong iterations take a member out and back, so it ends where it began and can be played
// again from the same pose. At the 0.5 seconds both demos pass, a member lasts 1 second.
TweenSettings GroupDemoMemberSettings() {
    TweenSettings settings;
    settings.SetEaseKind(EaseKind::QuadraticIn)
        .AddMaterialColor(kDemoColorProperty, false, Color::magenta())
        .AddEulerAngles(false, Vector3(0, 360, 0))
        .AddPosition(true, Vector3(2, 8, 0))
        .SetIterations(2, LoopMode::PingPong);
    return settings;
}

void TweenSequenceDemo::Start() {
    TweenSettings settings = GroupDemoMemberSettings();
    TweenGroupSettings group;
    group.SetIterations(2).SetOnFinished(TweenCallback([](TweenBase&) { DebugLogger::Log("Sequence demo finished"); }));
    auto sequence = TweenSequence::Create(group);
    // Members follow one another in the order of the targets: three targets of 1 second each make
    // a 3 second iteration, and the group's two iterations take 6.
    for (const Ref<Transform>& target : targets) sequence->Append(TweenManager::To(target.get(), 0.5f, settings));
    tween = sequence;
}

void TweenTimelineDemo::Start() {
    TweenSettings settings = GroupDemoMemberSettings();
    TweenGroupSettings group;
    group.SetIterations(2).SetOnFinished(TweenCallback([](TweenBase&) { DebugLogger::Log("Timeline demo finished"); }));
    auto timeline = TweenTimeline::Create(group);
    for (size_t i = 0; i < targets.size(); ++i) {
        // Target 0 gets tweens at 0 and 1 second, target 1 at 1.25 and 2.25. The second tween
        // begins just as the first, 1 second long, ends, and neighbouring targets overlap for 0.75
        // seconds.
        const float start = 1.25f * float(i);
        timeline->Insert(TweenManager::To(targets[i].get(), 0.5f, settings), start);
        timeline->Insert(TweenManager::To(targets[i].get(), 0.5f, settings), start + 1.0f);
    }
    tween = timeline;
}

// The tween pointer is not among the registered fields; the demos fill it at run time.
ENGINE_REGISTER(TweenDemoGUI) { type.Field("timeScale", &TweenDemoGUI::timeScale); }

ENGINE_REGISTER(ShakeTweenDemo) { type.Field("target", &ShakeTweenDemo::target); }

ENGINE_REGISTER(ColorTweenDemo) { type.Field("target", &ColorTweenDemo::target); }

ENGINE_REGISTER(TweenSequenceDemo) { type.Field("targets", &TweenSequenceDemo::targets); }

ENGINE_REGISTER(TweenTimelineDemo) { type.Field("targets", &TweenTimelineDemo::targets); }

}  // namespace game
