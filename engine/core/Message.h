// The messages the engine sends to behaviours. A type's set of overridden
// messages is found when it registers, so the loop only calls what exists.
#pragma once

#include <cstdint>

namespace engine {

enum class Message : uint8_t {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    FixedUpdate,
    OnDisable,
    OnDestroy,
    OnValidate,
    OnDrawGizmos,
    OnGUI,
    OnApplicationPause,
    OnApplicationFocus,
    OnApplicationQuit,
    OnCollisionEnter,
    OnCollisionStay,
    OnCollisionExit,
    OnTriggerEnter,
    OnTriggerStay,
    OnTriggerExit,
    OnJointBreak,
    OnPreCull,
    OnPreRender,
    OnPostRender,
    OnRenderImage,
    OnWillRenderObject,
    OnRenderObject,
    OnBecameVisible,
    OnBecameInvisible,
    OnTransformParentChanged,
    OnTransformChildrenChanged,
    Count
};

using MessageMask = uint64_t;

constexpr MessageMask MessageBit(Message m) { return MessageMask(1) << static_cast<unsigned>(m); }

const char* MessageName(Message m);

}  // namespace engine
