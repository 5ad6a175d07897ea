// Inside the animation module: what an Animator keeps while it plays a
// controller. Shared by the animator's API (Animator.cpp) and its per-frame
// update (AnimatorUpdate.cpp).
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerGraph.h"
#include "engine/anim/CurveBindings.h"

namespace engine {

// A playing state. `from` is where its time stood when this frame began (or
// when it started, if `fresh`): [from, time] is what it played this frame, the
// window its events and exit times are tested against.
struct Animator::Slot {
    int state = -1;
    double time = 0.0;
    double from = 0.0;
    bool fresh = false;
};

struct Animator::Param {
    float f = 0.0f;
    int i = 0;
    bool b = false;
};

struct Animator::Layer {
    struct Pending {
        bool set = false;
        int state = -1;
        float time = kNoTime;
        bool crossFade = false;
        float duration = 0.0f;
        bool fixed = false;
    };
    // A state that stopped playing during this frame, for its events.
    struct Window {
        int state;
        double from, to;
        bool fresh;
    };

    Slot current;
    Slot next;                             // the destination while in a transition, else state -1
    double elapsed = 0.0, duration = 0.0;  // of the transition, in seconds
    float weight = 1.0f;
    bool started = false;
    int entered = -1;  // the state whose behaviours are in (the destination during a transition)
    bool enteredNow = false;
    Pending pending;
    std::array<Window, 4> windows{};
    int windowCount = 0;
};

struct Animator::Runtime {
    std::shared_ptr<const detail::ControllerGraph> graph;
    Ref<RuntimeAnimatorController> controller;
    uint64_t revision = 0;
    std::vector<uint64_t> clipRevisions;
    std::vector<Param> params;
    std::vector<Layer> layers;
    detail::CurveBindings bindings;
    // Ranges of behaviours_: the layer's own, and each state's.
    std::vector<std::pair<size_t, size_t>> layerBehaviours;
    std::vector<std::vector<std::pair<size_t, size_t>>> stateBehaviours;
    // Scratch for events, kept to avoid allocating per frame.
    struct Fired {
        double at;
        size_t event;
    };
    std::vector<Fired> fired;
    std::vector<std::shared_ptr<ObjectLife>> receivers;
};

}  // namespace engine
