/*
 * Joins the four numbers in plain decimal, so a default quad gives "(0, 0, 0, 0)".
 */
#include "game/framework/IntQuad.h"

namespace game {

std::string IntQuad::ToString() const {
    return "(" + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ", " + std::to_string(d) +
           ")";
}

}  // namespace game
