// Keyboard keys, numbered as the engine numbers them (letters by their
// lower-case ASCII code, arrows from 273), and their names for scene files and
// input scripts.
#pragma once

#include <string_view>

#include "engine/core/Serializer.h"

// X(name, value) for every key the engine knows.
#define ENGINE_KEYCODES(X)                                                                                             \
    X(None, 0)                                                                                                         \
    X(Backspace, 8)                                                                                                    \
    X(Tab, 9)                                                                                                          \
    X(Return, 13) X(Escape, 27) X(Space, 32) X(Delete, 127) X(Alpha0, 48) X(Alpha1, 49) X(Alpha2, 50) X(Alpha3, 51)    \
        X(Alpha4, 52) X(Alpha5, 53) X(Alpha6, 54) X(Alpha7, 55) X(Alpha8, 56) X(Alpha9, 57) X(A, 97) X(B, 98) X(C, 99) \
            X(D, 100) X(E, 101) X(F, 102) X(G, 103) X(H, 104) X(I, 105) X(J, 106) X(K, 107) X(L, 108) X(M, 109)        \
                X(N, 110) X(O, 111) X(P, 112) X(Q, 113) X(R, 114) X(S, 115) X(T, 116) X(U, 117) X(V, 118) X(W, 119)    \
                    X(X, 120) X(Y, 121) X(Z, 122) X(UpArrow, 273) X(DownArrow, 274) X(RightArrow, 275)                 \
                        X(LeftArrow, 276) X(RightShift, 303) X(LeftShift, 304) X(RightControl, 305)                    \
                            X(LeftControl, 306) X(RightAlt, 307) X(LeftAlt, 308) X(RightCommand, 309)                  \
                                X(LeftCommand, 310)

namespace engine {

#define ENGINE_KEYCODE_MEMBER(name, value) name = value,
enum class KeyCode : int { ENGINE_KEYCODES(ENGINE_KEYCODE_MEMBER) };
#undef ENGINE_KEYCODE_MEMBER

// Every key code is below this.
inline constexpr int kKeyCodeLimit = 512;

// A key by its member name ("LeftArrow"), by a single letter in either case
// ("r"), or by a single digit ("1" is Alpha1). False when there is none.
bool KeyCodeFromName(std::string_view name, KeyCode& out);

}  // namespace engine

#define ENGINE_KEYCODE_ENTRY(name, value) {#name, value},
ENGINE_ENUM(engine::KeyCode, ENGINE_KEYCODES(ENGINE_KEYCODE_ENTRY))
#undef ENGINE_KEYCODE_ENTRY
