// The build symbols as constants, and the guard for calls to methods that
// only some builds need. Such methods exist in every build; a guarded call
// is compiled and type-checked everywhere but runs, arguments included, only
// where its condition over the symbols holds:
//
//     GAME_IF_BUILD(kEditor, TweenManager::LogWarning("{0} is unused", name));
//
// The constants have internal linkage, so a program whose files see other
// symbols (a test program of the device build) never breaks the one
// definition rule through them.
#pragma once

#if defined(TOUCH) && defined(STANDALONE)
#error "TOUCH and STANDALONE exclude each other: one press would feed both pointer passes"
#endif

namespace game::build {

#if defined(TOUCH)
constexpr bool kTouch = true;
#else
constexpr bool kTouch = false;
#endif

#if defined(STANDALONE)
constexpr bool kStandalone = true;
#else
constexpr bool kStandalone = false;
#endif

#if defined(EDITOR)
constexpr bool kEditor = true;
#else
constexpr bool kEditor = false;
#endif

#if defined(DEVELOPMENT_BUILD)
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

#if defined(DEBUG)
constexpr bool kDebug = true;
#else
constexpr bool kDebug = false;
#endif

}  // namespace game::build

// `condition` is an expression over the constants of game::build, named
// without the namespace.
#define GAME_IF_BUILD(condition, ...)  \
    do {                               \
        using namespace ::game::build; \
        if constexpr (condition) {     \
            __VA_ARGS__;               \
        }                              \
    } while (false)
