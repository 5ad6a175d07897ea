// What a curve or clip does outside its time range. The values are the
// engine's (Clamp is another name for Once).
#pragma once

namespace engine {

enum class WrapMode {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

}  // namespace engine
