// Coroutines on C++20 coroutines. A coroutine function returns IEnumerator:
//
//     IEnumerator Fade() {
//         co_await WaitForSeconds(1.0f);
//         co_yield nullptr;               // wait for the next frame
//     }
//     StartCoroutine(Fade());
//
// StartCoroutine runs the body at once up to its first suspension. A coroutine
// keeps running while its behaviour is disabled and ends when its game object
// is deactivated or the behaviour is destroyed. A lambda coroutine must not
// capture by reference anything that dies before it ends.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class MonoBehaviour;
struct CoroutineState;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// A running coroutine, as StartCoroutine returns it. Awaiting it waits until
// it has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool isDone() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<CoroutineState>& state() const { return state_; }
    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

class IEnumerator;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedUpdate, EndOfFrame, Predicate, Coroutine };

struct WaitAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

}  // namespace detail

class IEnumerator {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        std::exception_ptr exception;

        IEnumerator get_return_object() {
            return IEnumerator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        detail::WaitAwaiter yield_value(std::nullptr_t) { return await_transform(NextFrame{}); }

        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(WaitForSeconds w);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime w);
        detail::WaitAwaiter await_transform(WaitForFixedUpdate);
        detail::WaitAwaiter await_transform(WaitForEndOfFrame);
        detail::WaitAwaiter await_transform(WaitUntil w);
        detail::WaitAwaiter await_transform(WaitWhile w);
        detail::WaitAwaiter await_transform(Coroutine c);
        // A nested coroutine: started at once for the same behaviour, and waited for.
        detail::WaitAwaiter await_transform(IEnumerator nested);
        // Any operation that reports isDone (scene loads, web requests).
        template <class Op>
        requires detail::HasIsDone<Op> detail::WaitAwaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(WaitUntil([op] { return op->isDone(); }));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    IEnumerator() = default;
    explicit IEnumerator(Handle h) : handle_(h) {}
    IEnumerator(IEnumerator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    IEnumerator& operator=(IEnumerator&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~IEnumerator() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// The scheduler's view of one coroutine. Owned by the world's list and by the
// Coroutine handles given out.
struct CoroutineState {
    MonoBehaviour* owner = nullptr;
    IEnumerator::Handle handle;
    detail::WaitKind wait = detail::WaitKind::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> predicate;
    bool predicateWhile = false;
    std::shared_ptr<CoroutineState> awaited;  // the coroutine this one waits for
    std::weak_ptr<CoroutineState> waiter;     // the coroutine waiting for this one
    std::weak_ptr<CoroutineState> self;
    bool nested = false;  // started by awaiting an IEnumerator
    bool running = false;
    bool stopRequested = false;
    bool done = false;

    ~CoroutineState();
};

}  // namespace engine
