#include "engine/player/Player.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"

namespace engine {

namespace {
std::atomic<bool> quitRequested{false};
}

void Player::RequestQuit() { quitRequested = true; }

Player::Player(PlayerOptions options) : options_(std::move(options)) {
    quitRequested = false;
    if (options_.logLevel) Debug::set_logLevel(*options_.logLevel);
    // Headless runs are repeatable: the same seed unless one is given.
    if (options_.seed) Random::InitState(*options_.seed);
    else if (options_.headless) Random::InitState(0);
    else Random::InitState(int(std::chrono::steady_clock::now().time_since_epoch().count()));
}

bool Player::Finished(int frames, double elapsed) const {
    if (quitRequested) return true;
    if (options_.frames) return frames >= *options_.frames;
    if (options_.seconds) return elapsed >= *options_.seconds - 1e-9;
    return false;
}

int Player::Run() {
    std::optional<float> step = options_.FrameStep();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    double elapsed = 0;
    while (!Finished(frames, elapsed)) {
        float dt;
        if (step) {
            dt = *step;
        } else {
            // On the real clock, frames are paced to the target of 60 per second.
            auto target = last + std::chrono::microseconds(16667);
            std::this_thread::sleep_until(target);
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world_.Step(dt);
        elapsed += double(dt);
        ++frames;
    }
    world_.ForEachListening(Message::OnApplicationQuit, [](MonoBehaviour* b) { b->OnApplicationQuit(); });
    return 0;
}

}  // namespace engine
