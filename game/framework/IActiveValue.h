// A component's float that other components follow while it says it is
// active: the strength of an offset source, the driver of a value link.
// Any scene component may offer it.
#pragma once

namespace game {

class IActiveValue {
public:
    virtual ~IActiveValue() = default;

    virtual float GetValue() const = 0;
    virtual bool IsActive() const = 0;
};

// A float that can also be written: what a value link drives.
class IFloatValue {
public:
    virtual ~IFloatValue() = default;

    virtual float GetValue() const = 0;
    virtual void SetValue(float value) = 0;
};

}  // namespace game
