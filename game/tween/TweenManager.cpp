#include "game/tween/TweenManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeMarks.h"
#include "engine/core/World.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenChannel.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenSettings.h"

namespace game {

// One world's tweens, runner, quitting flag and defaults.
struct TweenManager::WorldState {
    // In the order added. Taking a tween off leaves a hole at once (each
    // tween knows its slot, so removal needs no search and moves nothing);
    // the holes are closed, keeping the order, before the list is read or
    // walked, so every reader sees the list without them.
    std::vector<std::shared_ptr<TweenBase>> tweens;
    size_t holes = 0;
    Ref<TweenManager> instance;
    bool isQuitting = false;
    struct Defaults {
        EaseKind easeKind = EaseKind::Linear;
        LoopMode loopMode = LoopMode::Restart;
        TweenUpdateMode updateMode = TweenUpdateMode::Update;
        DuplicateChannelPolicy duplicateChannelPolicy = DuplicateChannelPolicy::Allow;
        TweenLogLevel logLevel = TweenLogLevel::Warning;
        bool validateTargets = true;
    } defaults;

    // Each walk goes over a copy of the list taken when the tick starts, so
    // that callbacks may add and remove tweens. Walks nest (a real-time tween
    // added from a callback starts its loop at once), hence one copy a depth;
    // a deque keeps the outer copies where they are while inner ones are made.
    int walkDepth = 0;
    std::deque<std::vector<TweenBase*>> walkCopies;
    // Tweens taken off the list during a walk stay alive until it ends, so
    // that the walk's copy never points at a freed tween.
    std::vector<std::shared_ptr<TweenBase>> retired;

    // A tween that outlives its world is listed nowhere, so another world
    // may list it.
    ~WorldState() { Unlist(tweens); }

    size_t listedCount() const { return tweens.size() - holes; }

    void CloseHoles() {
        if (holes == 0) return;
        size_t kept = 0;
        for (auto& t : tweens) {
            if (!t) continue;
            t->listSlot_ = kept;
            if (&tweens[kept] != &t) tweens[kept] = std::move(t);
            ++kept;
        }
        tweens.resize(kept);
        holes = 0;
    }
};

TweenManager::WorldState& TweenManager::State() { return World::current().Module<WorldState>(); }

const TweenManager::WorldState& TweenManager::StateOrFirst() {
    if (World::exists()) return State();
    static const WorldState first;
    return first;
}

void TweenManager::Unlist(const std::vector<std::shared_ptr<TweenBase>>& listed) {
    for (const auto& t : listed)
        if (t) t->listed_ = false;
}

bool TweenManager::isQuitting() { return StateOrFirst().isQuitting; }

const std::vector<std::shared_ptr<TweenBase>>& TweenManager::tweens() {
    if (!World::exists()) return StateOrFirst().tweens;
    WorldState& s = State();
    s.CloseHoles();
    return s.tweens;
}

EaseKind TweenManager::defaultEaseKind() { return StateOrFirst().defaults.easeKind; }
void TweenManager::set_defaultEaseKind(EaseKind value) { State().defaults.easeKind = value; }
LoopMode TweenManager::defaultLoopMode() { return StateOrFirst().defaults.loopMode; }
void TweenManager::set_defaultLoopMode(LoopMode value) { State().defaults.loopMode = value; }
TweenUpdateMode TweenManager::defaultUpdateMode() { return StateOrFirst().defaults.updateMode; }
void TweenManager::set_defaultUpdateMode(TweenUpdateMode value) { State().defaults.updateMode = value; }
DuplicateChannelPolicy TweenManager::duplicateChannelPolicy() { return StateOrFirst().defaults.duplicateChannelPolicy; }
void TweenManager::set_duplicateChannelPolicy(DuplicateChannelPolicy value) {
    State().defaults.duplicateChannelPolicy = value;
}
TweenLogLevel TweenManager::logLevel() { return StateOrFirst().defaults.logLevel; }
void TweenManager::set_logLevel(TweenLogLevel value) { State().defaults.logLevel = value; }
bool TweenManager::validateTargets() { return StateOrFirst().defaults.validateTargets; }
void TweenManager::set_validateTargets(bool value) { State().defaults.validateTargets = value; }

TweenManager* TweenManager::Instance() {
    if (!World::exists()) return nullptr;
    WorldState& s = State();
    if (TweenManager* stored = s.instance.get()) return stored;
    if (s.isQuitting) return nullptr;
    if (auto* found = FindObjectOfType<TweenManager>()) {
        s.instance = Ref(found);
        return found;
    }
    GameObject* go = GameObject::Create("Tween Manager");
    auto* runner = go->AddComponent<TweenManager>();
    Object::DontDestroyOnLoad(go);
    s.instance = Ref(runner);
    return runner;
}

std::shared_ptr<Tween> TweenManager::To(Object* target, float duration, TweenSettings& settings) {
    settings.SetTo();
    auto tween = std::make_shared<Tween>(target, duration, settings);
    AddTween(tween);
    return tween;
}

std::shared_ptr<Tween> TweenManager::From(Object* target, float duration, TweenSettings& settings) {
    settings.SetFrom();
    auto tween = std::make_shared<Tween>(target, duration, settings);
    AddTween(tween);
    return tween;
}

void TweenManager::AddTween(const std::shared_ptr<TweenBase>& tween) {
    if (!tween || !tween->IsValid() || tween->listed_) return;
    auto* single = dynamic_cast<Tween*>(tween.get());
    if (duplicateChannelPolicy() != DuplicateChannelPolicy::Allow && single) {
        if (HandleDuplicateChannels(*single) || !tween->IsValid()) return;
    }
    WorldState& s = State();
    // Holes are closed here too once they are half the list, so that adding
    // and removing without ever reading the list keeps it small.
    if (s.holes > s.tweens.size() / 2) s.CloseHoles();
    tween->listSlot_ = s.tweens.size();
    s.tweens.push_back(tween);
    tween->listed_ = true;

    TweenManager* runner = Instance();
    if (!runner) return;
    if (!runner->enabled()) runner->set_enabled(true);
    if (single && single->isFrom() && single->status() != TweenStatus::Paused) single->Update(0.0f);
    if (!runner->isRealtimeLoopRunning_ && tween->updateMode() == TweenUpdateMode::RealTime)
        runner->StartCoroutine(runner->RealtimeLoop());
}

bool TweenManager::RemoveTween(TweenBase* tween) {
    if (!tween || !tween->listed_) return false;
    WorldState& s = State();
    const size_t slot = tween->listSlot_;
    // Listed by a world that is not the current one: not this list's to remove.
    if (slot >= s.tweens.size() || s.tweens[slot].get() != tween) return false;
    // The list may hold the last reference: the tween lives to the end of
    // this call, or of the walk that is running.
    std::shared_ptr<TweenBase> held = std::move(s.tweens[slot]);
    ++s.holes;
    held->listed_ = false;
    if (s.walkDepth > 0) s.retired.push_back(std::move(held));
    if (TweenManager* runner = s.instance.get(); runner && s.listedCount() == 0) runner->set_enabled(false);
    return true;
}

bool TweenManager::HandleDuplicateChannels(const Tween& tween) {
    for (const auto& running : TweensWithTarget(tween.target(), false)) {
        for (const auto& channel : tween.channels()) {
            if (!running->ContainsChannel(*channel)) continue;
            switch (duplicateChannelPolicy()) {
                case DuplicateChannelPolicy::RefuseNew:
                    return true;
                case DuplicateChannelPolicy::RemoveFromRunning:
                    running->RemoveChannel(*channel);
                    return false;
                default:
                    return false;
            }
        }
    }
    return false;
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensWithTarget(const Object* target, bool includeGroups) {
    std::vector<std::shared_ptr<Tween>> found;
    if (!target) return found;
    for (const auto& entry : tweens()) {
        if (auto single = std::dynamic_pointer_cast<Tween>(entry)) {
            if (single->target() == target) found.push_back(single);
        } else if (includeGroups) {
            if (auto* group = dynamic_cast<TweenGroupBase*>(entry.get())) {
                auto members = group->TweensWithTarget(target);
                found.insert(found.end(), members.begin(), members.end());
            }
        }
    }
    return found;
}

std::optional<std::vector<std::shared_ptr<TweenBase>>> TweenManager::TweensWithId(int id) {
    std::optional<std::vector<std::shared_ptr<TweenBase>>> found;
    for (const auto& entry : tweens()) {
        if (entry->id() != id) continue;
        if (!found) found.emplace();
        found->push_back(entry);
    }
    return found;
}

void TweenManager::KillTweensWithTarget(const Object* target) {
    for (const auto& tween : TweensWithTarget(target, true)) tween->Destroy();
}

void TweenManager::Reset() {
    WorldState& s = State();
    Unlist(s.tweens);
    s.tweens.clear();
    s.holes = 0;
    s.retired.clear();
    s.instance.reset();
    s.isQuitting = false;
    s.defaults = {};
}

void TweenManager::UpdateTweens(TweenUpdateMode mode, float dt) {
    WorldState& s = State();
    if (s.walkCopies.size() <= size_t(s.walkDepth)) s.walkCopies.emplace_back();
    std::vector<TweenBase*>& walk = s.walkCopies[size_t(s.walkDepth)];
    walk.clear();
    s.CloseHoles();
    for (const auto& t : s.tweens) walk.push_back(t.get());
    ++s.walkDepth;

    // Last to first: tweens that callbacks add are first advanced next tick,
    // and of two tweens on one property the earlier one writes last.
    for (size_t i = walk.size(); i-- > 0;) {
        TweenBase* tween = walk[i];
        if (!tween->listed_) continue;
        if (tween->status() == TweenStatus::Destroyed) {
            RemoveTween(tween);
            continue;
        }
        // Finish() and seeks end a tween between ticks, where no update
        // reports it; without this it would stay listed for ever.
        if (tween->status() == TweenStatus::Finished && tween->autoRemove()) {
            RemoveTween(tween);
            tween->Destroy();
            continue;
        }
        if (tween->updateMode() != mode || tween->status() != TweenStatus::Running) continue;
        bool ended = false;
        try {
            ended = tween->Update(dt * tween->timeScale());
        } catch (...) {
            Debug::LogException(std::current_exception(), s.instance.get(), "tween update");
            continue;
        }
        // A tween that its own finished callback restarted is not Finished
        // any more and stays.
        if (ended && (tween->status() == TweenStatus::Destroyed ||
                      (tween->autoRemove() && tween->status() == TweenStatus::Finished))) {
            RemoveTween(tween);
            tween->Destroy();
        }
    }

    if (--s.walkDepth == 0) s.retired.clear();
}

void TweenManager::Update() {
    if (State().listedCount() > 0) UpdateTweens(TweenUpdateMode::Update, Time::deltaTime());
}

void TweenManager::LateUpdate() {
    if (State().listedCount() > 0) UpdateTweens(TweenUpdateMode::LateUpdate, Time::deltaTime());
}

void TweenManager::FixedUpdate() {
    if (State().listedCount() > 0) UpdateTweens(TweenUpdateMode::FixedUpdate, Time::deltaTime());
}

IEnumerator TweenManager::RealtimeLoop() {
    isRealtimeLoopRunning_ = true;
    float last = Time::realtimeSinceStartup();
    while (State().listedCount() > 0) {
        float now = Time::realtimeSinceStartup();
        float step = now - last;
        last = now;
        UpdateTweens(TweenUpdateMode::RealTime, step);
        co_yield nullptr;
    }
    isRealtimeLoopRunning_ = false;
}

void TweenManager::OnApplicationQuit() {
    WorldState& s = State();
    s.instance.reset();
    Object::Destroy(gameObject());
    s.isQuitting = true;
}

std::string TweenManager::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view index = format.substr(i + 1, close - i - 1);
                // A short run of digits names an argument; anything else is text.
                if (!index.empty() && index.size() <= 6 &&
                    std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    size_t n = std::stoul(std::string(index));
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

ENGINE_REGISTER(TweenManager) {}

ENGINE_TYPE_MARKS(TweenManager) {
    for (const char* log : {"Log", "LogWarning", "LogError"}) marks.Member(log).buildSymbols = {"EDITOR"};
}

}  // namespace game
