// Base of the game's script components: the engine's messages (called only
// when a type overrides them), coroutines and delayed calls by method name.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Collider;
class Collision;
class RenderTexture;

class MonoBehaviour : public Behaviour {
    ENGINE_OBJECT(MonoBehaviour, Behaviour)
public:
    MonoBehaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnValidate() {}
    virtual void OnDrawGizmos() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
    virtual void OnWillRenderObject() {}
    virtual void OnRenderObject() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    // Runs the coroutine at once up to its first suspension. Refused (with an
    // error logged) on an inactive object, as the engine does.
    Coroutine StartCoroutine(IEnumerator routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls a registered method of this behaviour by name after `time` seconds
    // of scaled time (and every `repeatRate` seconds after that).
    void Invoke(std::string_view methodName, float time);
    void InvokeRepeating(std::string_view methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    bool started() const { return started_; }

    // Off: this behaviour's OnGUI uses only the fixed-position GUI; its
    // GUILayout calls are refused (an error, logged at the OnGUI boundary).
    bool useGUILayout = true;

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    // Where it sits in the world's start queue while queued, so taking it
    // out is constant time.
    size_t startSlot_ = 0;
};

}  // namespace engine
