// Base of everything the engine owns and the game refers to: game objects,
// components and assets. Identity (instance id, name) and destruction live here.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class TypeInfo;

// Shared between an object and every handle to it. `object` is cleared when the
// object is really destroyed, so handles read null instead of dangling.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;

    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string value) { name_ = std::move(value); }

    int GetInstanceID() const { return instanceId_; }

    // True once Destroy has been called (the object still answers until the
    // end of the frame) or after it was destroyed at once.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    // Destroys at the end of the frame (after `delay` seconds of scaled time
    // when positive). Game objects take their components and children with
    // them; a component is removed from its game object.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

    std::string ToString() const;

protected:
    friend class World;
    void MarkDestroying() { destroying_ = true; }

private:
    std::string name_;
    int instanceId_;
    bool destroying_ = false;
    std::shared_ptr<ObjectLife> life_;
};

// The engine's null test: null pointers and destroyed objects both fail it.
inline bool IsAlive(const Object* object) { return object != nullptr && object->life()->object != nullptr; }

}  // namespace engine

// Inside a class body: gives the type its registry entry. `BaseType` is the
// direct engine base. Leaves the class body in private access.
#define ENGINE_OBJECT(Type, BaseType)                                           \
public:                                                                         \
    using Super = BaseType;                                                     \
    static const ::engine::TypeInfo& StaticType();                              \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                                \
private:
