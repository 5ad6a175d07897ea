// Keyboard keys, numbered as the engine numbers them (letters by their
// lower-case ASCII code, arrows from 273), and their names for scene files and
// input scripts.
#pragma once

#include <string_view>

#include "engine/core/Serializer.h"

// KEY(name, value) for every key the engine knows. One key a line; the
// formatter would fold the list into a staircase and refold it every pass.
// clang-format off
#define ENGINE_KEYCODES(KEY) \
    KEY(None, 0) \
    KEY(Backspace, 8) \
    KEY(Tab, 9) \
    KEY(Return, 13) \
    KEY(Escape, 27) \
    KEY(Space, 32) \
    KEY(Delete, 127) \
    KEY(Alpha0, 48) \
    KEY(Alpha1, 49) \
    KEY(Alpha2, 50) \
    KEY(Alpha3, 51) \
    KEY(Alpha4, 52) \
    KEY(Alpha5, 53) \
    KEY(Alpha6, 54) \
    KEY(Alpha7, 55) \
    KEY(Alpha8, 56) \
    KEY(Alpha9, 57) \
    KEY(A, 97) \
    KEY(B, 98) \
    KEY(C, 99) \
    KEY(D, 100) \
    KEY(E, 101) \
    KEY(F, 102) \
    KEY(G, 103) \
    KEY(H, 104) \
    KEY(I, 105) \
    KEY(J, 106) \
    KEY(K, 107) \
    KEY(L, 108) \
    KEY(M, 109) \
    KEY(N, 110) \
    KEY(O, 111) \
    KEY(P, 112) \
    KEY(Q, 113) \
    KEY(R, 114) \
    KEY(S, 115) \
    KEY(T, 116) \
    KEY(U, 117) \
    KEY(V, 118) \
    KEY(W, 119) \
    KEY(X, 120) \
    KEY(Y, 121) \
    KEY(Z, 122) \
    KEY(UpArrow, 273) \
    KEY(DownArrow, 274) \
    KEY(RightArrow, 275) \
    KEY(LeftArrow, 276) \
    KEY(RightShift, 303) \
    KEY(LeftShift, 304) \
    KEY(RightControl, 305) \
    KEY(LeftControl, 306) \
    KEY(RightAlt, 307) \
    KEY(LeftAlt, 308) \
    KEY(RightCommand, 309) \
    KEY(LeftCommand, 310)
// clang-format on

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
