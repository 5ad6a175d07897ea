// A component base that holds a value of type T. The getter returns T's
// default unless a subclass reads the value from elsewhere (the debug value
// watcher reads it through a member reference). Subclasses register `value`
// in their own registration block, since the template itself has no entry.
#pragma once

#include "game/framework/Common.h"

namespace game {

template <class T>
class ObservedValue : public MonoBehaviour {
public:
    T value{};

    virtual T Value() const { return T{}; }
    void set_Value(const T& v) { value = v; }
};

}  // namespace game
