/*
 * Gives each object a number and a shared life record that points back to it. The destructor
 * clears that pointer, so whoever still holds the record can tell that the object is gone. Destroy
 * requests go to the current World only for objects that are alive.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The first object gets 1, and a destroyed object's number is not handed out again.
int nextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

void detail::ThrowDeadRefDereference(const std::type_info& target, bool destroyed) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(target.name(), nullptr, nullptr, &status);
    // The raw name is used if demangling fails. The text is copied before the buffer, which the
    // caller owns, is freed; freeing null is harmless.
    std::string type = status == 0 ? demangled : target.name();
    std::free(demangled);
    throw std::logic_error(destroyed ? "Dereferenced a Ref<" + type + "> whose object has been destroyed"
                                     : "Dereferenced a null Ref<" + type + ">");
}

const TypeInfo& Object::StaticType() {
    // Built on first use, so static initialisers in other source files can ask for it.
    static TypeInfo& info = []() -> TypeInfo& {
        static TypeInfo root("Object", nullptr);
        return root;
    }();
    return info;
}

const TypeInfo& Object::GetType() const { return StaticType(); }

void Object::Destroy(Object* object, float delay) {
    if (IsAlive(object)) World::current().Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (IsAlive(object)) World::current().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (IsAlive(object)) World::current().DontDestroyOnLoad(object);
}

std::string Object::ToString() const { return name() + " (" + GetType().name() + ")"; }

}  // namespace engine
