/*
 * Hands coroutine and delayed-call requests to the current World, passing `this` so that they are
 * tied to the behaviour that made them. Nothing is recorded here; only starting or stopping a
 * single coroutine is checked first.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Coroutine MonoBehaviour::StartCoroutine(IEnumerator routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive", this);
        // The empty handle tests false, so passing it to StopCoroutine later does nothing.
        return {};
    }
    return World::current().StartCoroutine(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
    // The handle is tested before its state is read, and another behaviour's coroutine is left
    // running.
    if (routine && routine.state()->owner == this) World::current().StopCoroutine(routine.state());
}

void MonoBehaviour::StopAllCoroutines() { World::current().StopAllCoroutines(this); }

void MonoBehaviour::Invoke(std::string_view methodName, float time) {
    // The negative rate marks a single call; InvokeRepeating passes its own rate instead.
    World::current().Invoke(this, methodName, time, -1.0f);
}

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate) {
    World::current().Invoke(this, methodName, time, repeatRate);
}

// nullopt in place of a name stands for all of this behaviour's methods.
void MonoBehaviour::CancelInvoke() { World::current().CancelInvoke(this, std::nullopt); }

void MonoBehaviour::CancelInvoke(std::string_view methodName) { World::current().CancelInvoke(this, methodName); }

bool MonoBehaviour::IsInvoking() const { return World::current().IsInvoking(this, std::nullopt); }

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return World::current().IsInvoking(this, methodName);
}

}  // namespace engine
