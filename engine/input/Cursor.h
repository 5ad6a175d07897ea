// The mouse cursor's appearance. The window reads it; headless it is only a
// setting.
#pragma once

namespace engine {

class Cursor {
public:
    static bool visible();
    static void set_visible(bool value);
};

}  // namespace engine
