// Four ints, written as "(a, b, c, d)".
#pragma once

#include <string>

namespace game {

struct IntQuad {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;

    std::string ToString() const;
};

}  // namespace game
