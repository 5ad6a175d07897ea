// The registration block beside each type, in the order of its declaration:
//
//     ENGINE_REGISTER(Spline) {
//         type.ExecutionOrder(-10)
//             .Field("closed", &Spline::closed).Tooltip("Joins the last node to the first")
//             .Field("tension", &Spline::tension).FormerNames({"curveTension"}).Range(0, 1)
//             .Method("Refresh", &Spline::Refresh);
//     }
//
// Member pointers keep the block checked by the compiler. Metadata calls apply
// to the member registered just before them.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace detail {

template <class T>
MessageMask DetectMessages() {
    if constexpr (!std::is_base_of_v<MonoBehaviour, T>) {
        return 0;
    } else {
        MessageMask mask = 0;
        // A message counts as overridden when the member found through T is not
        // MonoBehaviour's own empty one.
#define ENGINE_DETECT(M) \
    if constexpr (!std::is_same_v<decltype(&T::M), decltype(&MonoBehaviour::M)>) mask |= MessageBit(Message::M);
        ENGINE_DETECT(Awake)
        ENGINE_DETECT(OnEnable)
        ENGINE_DETECT(Start)
        ENGINE_DETECT(Update)
        ENGINE_DETECT(LateUpdate)
        ENGINE_DETECT(FixedUpdate)
        ENGINE_DETECT(OnDisable)
        ENGINE_DETECT(OnDestroy)
        ENGINE_DETECT(OnValidate)
        ENGINE_DETECT(OnDrawGizmos)
        ENGINE_DETECT(OnGUI)
        ENGINE_DETECT(OnApplicationPause)
        ENGINE_DETECT(OnApplicationFocus)
        ENGINE_DETECT(OnApplicationQuit)
        ENGINE_DETECT(OnCollisionEnter)
        ENGINE_DETECT(OnCollisionStay)
        ENGINE_DETECT(OnCollisionExit)
        ENGINE_DETECT(OnTriggerEnter)
        ENGINE_DETECT(OnTriggerStay)
        ENGINE_DETECT(OnTriggerExit)
        ENGINE_DETECT(OnJointBreak)
        ENGINE_DETECT(OnPreCull)
        ENGINE_DETECT(OnPreRender)
        ENGINE_DETECT(OnPostRender)
        ENGINE_DETECT(OnRenderImage)
        ENGINE_DETECT(OnWillRenderObject)
        ENGINE_DETECT(OnRenderObject)
        ENGINE_DETECT(OnBecameVisible)
        ENGINE_DETECT(OnBecameInvisible)
        ENGINE_DETECT(OnTransformParentChanged)
        ENGINE_DETECT(OnTransformChildrenChanged)
#undef ENGINE_DETECT
        return mask;
    }
}

// The owner of a member of C, from the `void*` the registry passes around.
template <class C>
C* Owner(void* self) {
    if constexpr (std::is_base_of_v<Object, C>)
        return static_cast<C*>(static_cast<Object*>(self));
    else
        return static_cast<C*>(self);
}
template <class C>
const C* Owner(const void* self) {
    if constexpr (std::is_base_of_v<Object, C>)
        return static_cast<const C*>(static_cast<const Object*>(self));
    else
        return static_cast<const C*>(self);
}

// A method argument from a value: object pointers go through references.
// Returned by value, so that a const& parameter binds to it, not to a local.
template <class P>
std::remove_cvref_t<P> ArgumentFrom(const Value& v, SerializeContext& c) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
        Ref<std::remove_const_t<std::remove_pointer_t<D>>> r;
        Serializer<decltype(r)>::FromValue(v, r, c);
        return r.get();
    } else {
        D out{};
        Serializer<D>::FromValue(v, out, c);
        return out;
    }
}

template <class P>
std::string ParameterName() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
        return std::remove_const_t<std::remove_pointer_t<D>>::StaticType().name();
    else
        return Serializer<D>::Name();
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Lower runs first; orders Awake, OnEnable, Start and every per-frame
    // message across objects.
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder_ = order;
        return *this;
    }

    template <class... Components>
    TypeBuilder& Require() {
        (info_.required_.push_back(&Components::StaticType()), ...);
        return *this;
    }

    // The concrete type a requirement of this abstract one adds. Looked up
    // when needed, so it may be registered after this type.
    template <class Implementation>
    TypeBuilder& DefaultImplementation() {
        static_assert(std::is_base_of_v<T, Implementation> && !std::is_abstract_v<Implementation>);
        info_.defaultImplementation_ = &Implementation::StaticType;
        return *this;
    }

    // Float members the registry holds no field for, named with `prefix`:
    // `resolve(object, member)` gives the access, or an empty one for none.
    template <class Resolve>
    TypeBuilder& FloatMembers(std::string prefix, Resolve resolve) {
        info_.floatMembers_.push_back({std::move(prefix), [resolve](Object& owner, std::string_view member) {
                                           return resolve(static_cast<T&>(owner), member);
                                       }});
        return *this;
    }

    template <class C, class V>
    TypeBuilder& Field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the type or a base");
        FieldInfo f;
        f.name = name;
        f.valueType = &Serializer<V>::Name;
        f.cppType = &typeid(V);
        f.get = [member](const void* self, SerializeContext& c) {
            return Serializer<V>::ToValue(detail::Owner<T>(self)->*member, c);
        };
        f.set = [member](void* self, const Value& v, SerializeContext& c) {
            Serializer<V>::FromValue(v, detail::Owner<T>(self)->*member, c);
        };
        f.address = [member](void* self) -> void* { return &(detail::Owner<T>(self)->*member); };
        if constexpr (NamedEnum<V>) f.enumInfo = &EnumTraits<V>::Info;
        if constexpr (detail::EventTraits<V>::value) {
            f.addListener = [member](void* self, std::function<void(const Value::Array&)> fn, const Object* owner) {
                return (detail::Owner<T>(self)->*member).AddValueListener(std::move(fn), owner);
            };
            f.removeListener = [member](void* self, uint64_t key) {
                (detail::Owner<T>(self)->*member).RemoveValueListener(key);
            };
            f.eventArguments = detail::EventTraits<V>::Arguments();
        }
        info_.fields_.push_back(std::move(f));
        meta_ = &info_.fields_.back().meta;
        lastField_ = &info_.fields_.back();
        return *this;
    }

    template <class G, class S>
    TypeBuilder& Property(const char* name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        PropertyInfo p;
        p.name = name;
        p.valueType = &Serializer<V>::Name;
        p.cppType = &typeid(V);
        p.get = [getter](const void* self, SerializeContext& c) {
            return Serializer<V>::ToValue(std::invoke(getter, *detail::Owner<T>(self)), c);
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            p.set = [setter](void* self, const Value& v, SerializeContext& c) {
                V value{};
                Serializer<V>::FromValue(v, value, c);
                std::invoke(setter, *detail::Owner<T>(self), value);
            };
        }
        info_.properties_.push_back(std::move(p));
        meta_ = &info_.properties_.back().meta;
        lastField_ = nullptr;
        return *this;
    }
    template <class G>
    TypeBuilder& Property(const char* name, G getter) {
        return Property(name, getter, nullptr);
    }

    template <class C, class R>
    TypeBuilder& Method(const char* name, R (C::*method)()) {
        return Method0<C, R>(name, [method](T& self) -> R { return (self.*method)(); });
    }
    template <class C, class R>
    TypeBuilder& Method(const char* name, R (C::*method)() const) {
        return Method0<C, R>(name, [method](T& self) -> R { return (self.*method)(); });
    }

    template <class C, class R, class P>
    TypeBuilder& Method(const char* name, R (C::*method)(P)) {
        return Method1<C, R, P>(name, [method](T& self, P p) -> R { return (self.*method)(std::forward<P>(p)); });
    }
    template <class C, class R, class P>
    TypeBuilder& Method(const char* name, R (C::*method)(P) const) {
        return Method1<C, R, P>(name, [method](T& self, P p) -> R { return (self.*method)(std::forward<P>(p)); });
    }

    // Metadata of the member registered last (or of the type, before any).
    TypeBuilder& FormerNames(std::initializer_list<const char*> names) {
        if (lastField_)
            for (const char* n : names) lastField_->formerNames.emplace_back(n);
        return *this;
    }
    // Marks the field registered last as run-time state: saved scenes and the
    // inspector leave it out, while code, Instantiate, scene loading and scene
    // dumps still reach it. Only fields of objects carry the mark: a plain
    // record is written whole wherever a field holds it.
    TypeBuilder& RuntimeState() {
        static_assert(std::is_base_of_v<Object, T>, "run-time state is marked on fields of objects");
        if (!lastField_) throw std::logic_error(info_.name() + ": RuntimeState must follow a field");
        lastField_->runtimeState = true;
        return *this;
    }
    TypeBuilder& Header(std::string text) {
        return Meta([&](MemberMeta& m) { m.header = std::move(text); });
    }
    TypeBuilder& Tooltip(std::string text) {
        return Meta([&](MemberMeta& m) { m.tooltip = std::move(text); });
    }
    TypeBuilder& Range(float min, float max) {
        return Meta([&](MemberMeta& m) { m.range = {{min, max}}; });
    }
    TypeBuilder& Space(float pixels = 8) {
        return Meta([&](MemberMeta& m) { m.space = pixels; });
    }
    TypeBuilder& MenuPath(std::string path) {
        return Meta([&](MemberMeta& m) { m.menuPath = std::move(path); });
    }
    TypeBuilder& Button(std::string method, std::string label = {}, float height = 20) {
        return Meta([&](MemberMeta& m) { m.button = InspectorButton{std::move(method), std::move(label), height}; });
    }
    TypeBuilder& Hidden() {
        return Meta([](MemberMeta& m) { m.hidden = true; });
    }
    TypeBuilder& Serialized() {
        return Meta([](MemberMeta& m) { m.serialized = true; });
    }
    // A deprecated field stays only so that old data loads: it is hidden too.
    TypeBuilder& Deprecated(std::string message = {}) {
        const bool field = lastField_ != nullptr;
        return Meta([&](MemberMeta& m) {
            m.deprecated = true;
            m.deprecationMessage = std::move(message);
            if (field) m.hidden = true;
        });
    }
    TypeBuilder& BuildSymbols(std::initializer_list<const char*> symbols) {
        return Meta([&](MemberMeta& m) {
            for (const char* s : symbols) m.buildSymbols.emplace_back(s);
        });
    }
    // The type's life-cycle messages also run while an editing tool shows
    // the scene outside play.
    TypeBuilder& ExecuteInEditMode() {
        info_.executeInEditMode_ = true;
        return *this;
    }
    TypeBuilder& Flags(uint32_t flags) {
        return Meta([&](MemberMeta& m) { m.flags = flags; });
    }
    template <class A>
    TypeBuilder& Attribute(A attribute) {
        return Meta([&](MemberMeta& m) { m.attributes.push_back(std::make_shared<const A>(std::move(attribute))); });
    }

    TypeInfo& info() { return info_; }

private:
    template <class R, class F>
    static Value CallForValue(F&& f, SerializeContext& c) {
        if constexpr (std::is_void_v<R>) {
            f();
            return Value();
        } else if constexpr (Serializable<std::remove_cvref_t<R>>) {
            return Serializer<std::remove_cvref_t<R>>::ToValue(f(), c);
        } else if constexpr (std::is_pointer_v<R> &&
                             std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<R>>>) {
            return Value::FromObject(f());
        } else {
            f();
            return Value();
        }
    }

    template <class R>
    static void DescribeResult(MethodInfo& m) {
        m.returnCppType = &typeid(std::remove_cvref_t<R>);
        if constexpr (Serializable<std::remove_cvref_t<R>>) m.returnType = &Serializer<std::remove_cvref_t<R>>::Name;
    }

    template <class C, class R, class F>
    TypeBuilder& Method0(const char* name, F invoke) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(std::is_base_of_v<Object, T>, "methods are called on objects");
        MethodInfo m;
        m.name = name;
        m.arity = 0;
        DescribeResult<R>(m);
        m.call = [invoke](Object& self, const Value*, SerializeContext& c) {
            return CallForValue<R>([&]() -> R { return invoke(static_cast<T&>(self)); }, c);
        };
        return AddMethod(std::move(m));
    }

    template <class C, class R, class P, class F>
    TypeBuilder& Method1(const char* name, F invoke) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(std::is_base_of_v<Object, T>, "methods are called on objects");
        using D = std::remove_cvref_t<P>;
        MethodInfo m;
        m.name = name;
        m.arity = 1;
        m.parameterType = &detail::ParameterName<P>;
        m.parameterCppType = &typeid(D);
        if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
            m.parameterObjectType = &std::remove_const_t<std::remove_pointer_t<D>>::StaticType;
        DescribeResult<R>(m);
        m.call = [invoke](Object& self, const Value* arg, SerializeContext& c) {
            if (!arg) throw ValueError("needs an argument");
            return CallForValue<R>(
                [&]() -> R { return invoke(static_cast<T&>(self), detail::ArgumentFrom<P>(*arg, c)); }, c);
        };
        return AddMethod(std::move(m));
    }

    TypeBuilder& AddMethod(MethodInfo m) {
        info_.methods_.push_back(std::move(m));
        meta_ = &info_.methods_.back().meta;
        lastField_ = nullptr;
        return *this;
    }
    template <class F>
    TypeBuilder& Meta(F&& f) {
        f(meta_ ? *meta_ : info_.meta_);
        return *this;
    }

    TypeInfo& info_;
    // Members are registered in one block and never again, so pointers into
    // the vectors stay valid only until the next push: set after each push.
    MemberMeta* meta_ = nullptr;
    FieldInfo* lastField_ = nullptr;
};

template <class T, class Describe>
TypeInfo& TypeRegistry::Define(const char* name, const TypeInfo* base, Describe describe) {
    auto info = std::make_unique<TypeInfo>(name, base);
    if constexpr (std::is_base_of_v<Object, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->factory_ = [] { return std::unique_ptr<Object>(new T()); };
        info->messages_ = detail::DetectMessages<T>();
    } else {
        info->record_ = true;
    }
    TypeBuilder<T> builder(*info);
    describe(builder);
    return Add(std::move(info));
}

}  // namespace engine

#define ENGINE_REGISTER_IMPL(Type, Name)                                                                    \
    static void Register_##Name(::engine::TypeBuilder<Type>& type);                                         \
    const ::engine::TypeInfo& Type::StaticType() {                                                          \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Define<Type>(                       \
            #Type, &Type::Super::StaticType(), [](::engine::TypeBuilder<Type>& b) { Register_##Name(b); }); \
        return info;                                                                                        \
    }                                                                                                       \
    [[maybe_unused]] static const bool registered_##Name = (Type::StaticType(), true);                      \
    static void Register_##Name([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

// Defines Type's registry entry; the block that follows describes it. Use in
// the namespace of the type.
#define ENGINE_REGISTER(Type) ENGINE_REGISTER_IMPL(Type, Type)

// For plain records (structs nested in fields). Declare in a header, at global
// scope, so every user of the record sees it:
//     ENGINE_DECLARE_RECORD(game::TweenSettings)
// and register in one source file, at global scope:
//     ENGINE_REGISTER_RECORD(game::TweenSettings, TweenSettings) { type.Field("duration", ...); }
#define ENGINE_DECLARE_RECORD(Type)              \
    template <>                                  \
    struct engine::RecordTraits<Type> {          \
        static const ::engine::TypeInfo& Info(); \
    };

#define ENGINE_REGISTER_RECORD(Type, Name)                                                                     \
    static void RegisterRecord_##Name(::engine::TypeBuilder<Type>& type);                                      \
    const ::engine::TypeInfo& engine::RecordTraits<Type>::Info() {                                             \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Define<Type>(                          \
            #Name, nullptr, [](::engine::TypeBuilder<Type>& b) { RegisterRecord_##Name(b); });                 \
        return info;                                                                                           \
    }                                                                                                          \
    [[maybe_unused]] static const bool registeredRecord_##Name = (::engine::RecordTraits<Type>::Info(), true); \
    static void RegisterRecord_##Name([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
