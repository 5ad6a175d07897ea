// A named public member (a registered field or property) of a tween's
// target. The lookup in the type registry happens once, when the member is
// bound; every read and write after that goes straight to it.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/MemberAccessor.h"
#include "engine/core/Object.h"

namespace game {

using namespace engine;

// Raised by a member whose object has been destroyed since it was bound.
struct MissingTargetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TweenedMember {
public:
    TweenedMember() = default;

    // A writable property, else a field, of that name; unbound (with a
    // warning that names the member and the type) when there is none, and
    // unbound without a word when the target is gone.
    static TweenedMember Writable(Object* target, const std::string& name);
    // A property, else a field, of that name. A destroyed target raises
    // MissingTargetError; a type without such a member is a broken contract
    // and raises std::invalid_argument.
    static TweenedMember Readable(Object* target, const std::string& name);

    explicit operator bool() const { return static_cast<bool>(access_); }

    // Both raise MissingTargetError once the target has been destroyed.
    template <class V>
    V Get() const {
        return Live().Get<V>();
    }
    template <class V>
    void Set(const V& value) const {
        Live().Set(value);
    }

private:
    TweenedMember(MemberAccessor access, std::string name) : access_(std::move(access)), name_(std::move(name)) {}
    const MemberAccessor& Live() const {
        if (!access_.owner()) ThrowDestroyed(name_);
        return access_;
    }
    [[noreturn]] static void ThrowDestroyed(const std::string& name);

    MemberAccessor access_;
    std::string name_;
};

}  // namespace game
