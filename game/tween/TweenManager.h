// The tween library's entry point: a static interface over one list of every
// running top-level tween and group, advanced by a hidden runner component
// that is made on first use and kept across scene changes. Each tween is
// advanced in the tick of its update mode: the frame update, the late update,
// the physics step, or once a frame on real time.
//
// The list, the runner, the quitting flag and the defaults belong to the
// current world: a new world starts with none of an earlier world's tweens
// and with the library's first defaults; Reset() returns the current world's
// to that first state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TweenBase.h"

namespace game {

using namespace engine;

class Tween;
class TweenSettings;

// What adding a tween does when it animates a channel that a listed tween on
// the same target already animates.
enum class DuplicateChannelPolicy : int32_t { Allow = 0, RemoveFromRunning = 1, RefuseNew = 2 };

enum class TweenLogLevel : int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

class TweenManager : public MonoBehaviour {
    ENGINE_OBJECT(TweenManager, MonoBehaviour)
public:
    TweenManager() = default;

    // Copied into every new TweenSettings (and the loop and update modes into
    // every new TweenGroupSettings). Read outside any world, they are the
    // first defaults; setting one needs a world.
    static EaseKind defaultEaseKind();
    static void set_defaultEaseKind(EaseKind value);
    static LoopMode defaultLoopMode();
    static void set_defaultLoopMode(LoopMode value);
    static TweenUpdateMode defaultUpdateMode();
    static void set_defaultUpdateMode(TweenUpdateMode value);
    static DuplicateChannelPolicy duplicateChannelPolicy();
    static void set_duplicateChannelPolicy(DuplicateChannelPolicy value);
    static TweenLogLevel logLevel();
    static void set_logLevel(TweenLogLevel value);
    // Tweens check every update that their target still exists.
    static bool validateTargets();
    static void set_validateTargets(bool value);

    // Set when the application quits; from then on no runner is made and
    // added tweens are listed but never advanced.
    static bool isQuitting();
    // Every listed tween and group, in the order added.
    static const std::vector<std::shared_ptr<TweenBase>>& tweens();

    // The runner: the stored one while it lives, else one found in the loaded
    // scenes, else a new one kept across scene loads. None while quitting or
    // when no world exists.
    static TweenManager* Instance();

    // Starts a tween from the target's current values to the settings' values
    // (To) or from the settings' values back to the current ones (From). The
    // settings' from flag is changed by the call. A tween refused by the
    // duplicate policy is still returned, but never runs.
    static std::shared_ptr<Tween> To(Object* target, float duration, TweenSettings& settings);
    static std::shared_ptr<Tween> From(Object* target, float duration, TweenSettings& settings);

    // Lists a valid tween once and wakes the runner. A from-tween that is not
    // paused gets one update of 0 at once, so it shows its start values now.
    static void AddTween(const std::shared_ptr<TweenBase>& tween);
    // Takes the tween off the list without destroying it; true if it was listed.
    static bool RemoveTween(TweenBase* tween);
    static bool RemoveTween(const std::shared_ptr<TweenBase>& tween) { return RemoveTween(tween.get()); }

    // Listed tweens on that very object; with groups, also the members of
    // listed groups, through nested groups.
    static std::vector<std::shared_ptr<Tween>> TweensWithTarget(const Object* target, bool includeGroups);
    // Listed tweens and groups with that id; none (not an empty list) when
    // nothing matches.
    static std::optional<std::vector<std::shared_ptr<TweenBase>>> TweensWithId(int id);
    // Destroys every tween on the object, inside groups too.
    static void KillTweensWithTarget(const Object* target);

    // The library's own log output. Calls are made in editor builds only
    // (GAME_IF_BUILD(kEditor, ...)), so elsewhere the log level has no
    // effect. "{0}", "{1}"... in the format are replaced by the arguments.
    template <class... A>
    static void Log(std::string_view format, const A&... args);
    template <class... A>
    static void LogWarning(std::string_view format, const A&... args);
    template <class... A>
    static void LogError(std::string_view format, const A&... args);

    // Empties the list and restores every default and the quitting flag.
    static void Reset();

    bool isRealtimeLoopRunning() const { return isRealtimeLoopRunning_; }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

private:
    struct WorldState;
    // The current world's state, made on first use.
    static WorldState& State();
    // The current world's state to read; outside any world, the first state.
    static const WorldState& StateOrFirst();
    // Every tween of the list forgets that it is listed.
    static void Unlist(const std::vector<std::shared_ptr<TweenBase>>& listed);
    // True when the new tween is to be refused.
    static bool HandleDuplicateChannels(const Tween& tween);
    static void UpdateTweens(TweenUpdateMode mode, float dt);
    static std::string Format(std::string_view format, const std::vector<std::string>& args);
    template <class... A>
    static std::string FormatArgs(std::string_view format, const A&... args);
    IEnumerator RealtimeLoop();

    bool isRealtimeLoopRunning_ = false;
};

template <class... A>
std::string TweenManager::FormatArgs(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return std::string(format);
    } else {
        std::vector<std::string> texts;
        auto add = [&](const auto& a) {
            std::ostringstream s;
            s << a;
            texts.push_back(s.str());
        };
        (add(args), ...);
        return Format(format, texts);
    }
}

template <class... A>
void TweenManager::Log(std::string_view format, const A&... args) {
    Debug::Log(FormatArgs(format, args...));
}
template <class... A>
void TweenManager::LogWarning(std::string_view format, const A&... args) {
    if (logLevel() == TweenLogLevel::Warning || logLevel() == TweenLogLevel::Error)
        Debug::LogWarning(FormatArgs(format, args...));
}
template <class... A>
void TweenManager::LogError(std::string_view format, const A&... args) {
    if (logLevel() == TweenLogLevel::Error) Debug::LogError(FormatArgs(format, args...));
}

}  // namespace game

ENGINE_ENUM(game::DuplicateChannelPolicy, {"Allow", 0}, {"RemoveFromRunning", 1}, {"RefuseNew", 2})
ENGINE_ENUM(game::TweenLogLevel, {"None", 0}, {"Info", 1}, {"Warning", 2}, {"Error", 3})
