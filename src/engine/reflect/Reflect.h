// Registration of types: one ZS_REFLECT block beside each class, at global scope in the class's .cpp.
//
//   ZS_REFLECT(ZestLib::Counter) {
//       type.Base<engine::Behaviour>()
//           .Field("count", &ZestLib::Counter::count)
//           .Field("onChanged", &ZestLib::Counter::onChanged)
//           .Property("Count", &ZestLib::Counter::Count, &ZestLib::Counter::SetCount)
//           .Method("Increment", &ZestLib::Counter::Increment);
//   }
//
// The full name defaults to the C++ name with "." for "::" ("ZestLib.Counter"; "Counter" for a global class;
// engine:: types drop the namespace and belong to the Engine module); .Name() overrides it.
// A class with private registered members adds ZS_REFLECT_FRIEND(Class) to its body.
// A header-only type registers in a .cpp beside its header, named after it (Vector.h: Vector.cpp) or, for a
// family of small headers, after the family (Shapes.cpp), whose first line names the headers it registers.
#pragma once

#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/TypeOf.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::reflect {

namespace detail {

template <class F>
struct FnTraits;
#define ZS_FN_TRAITS(QUALS, IS_CONST)                                  \
    template <class R, class C, class... A>                            \
    struct FnTraits<R (C::*)(A...) QUALS> {                            \
        using Return = R;                                              \
        using Class = C;                                               \
        using Args = std::tuple<A...>;                                 \
        static constexpr bool kMember = true;                          \
        static constexpr bool kConst = IS_CONST;                       \
    };
ZS_FN_TRAITS(, false)
ZS_FN_TRAITS(const, true)
ZS_FN_TRAITS(noexcept, false)
ZS_FN_TRAITS(const noexcept, true)
#undef ZS_FN_TRAITS
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Return = R;
    using Class = void;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = false;
    static constexpr bool kConst = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

std::string CountMessage(const std::string& method, std::size_t wanted, std::size_t given);
[[noreturn]] void ThrowWrongInstance(const Value& v, const Type* wanted);
[[noreturn]] void ThrowReadOnly(const std::string& member);
void SetNames(Type& t, std::string fullName);
void SetModule(Type& t, std::string module);
std::string DefaultName(const char* cppName, std::string& module);

template <class T>
T* Self(const Value& instance) {
    void* p = instance.InstancePointer(TypeOf<T>());
    if (!p) ThrowWrongInstance(instance, TypeOf<T>());
    return static_cast<T*>(p);
}
template <class T>
T* MutableSelf(Value& instance) {
    void* p = instance.MutableInstancePointer(TypeOf<T>());
    if (!p) ThrowWrongInstance(instance, TypeOf<T>());
    return static_cast<T*>(p);
}

/// Field types with Member::address and Member::assign: exactly one C++ type per registered type.
template <class M>
inline constexpr bool kPlainField = std::is_same_v<M, bool> || std::is_same_v<M, std::int32_t> || std::is_same_v<M, std::int64_t> ||
                                    std::is_same_v<M, float> || std::is_same_v<M, double> || std::is_same_v<M, std::string> ||
                                    std::is_same_v<M, Color> || std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> ||
                                    std::is_same_v<M, Vector4>;

template <class M>
struct IsSharedField : std::false_type {};
template <class X>
struct IsSharedField<std::shared_ptr<X>> : std::bool_constant<!std::is_const_v<X>> {};
/// Fields holding a shared object, which field paths reach through in place.
template <class M>
inline constexpr bool kSharedField = IsSharedField<M>::value;

[[noreturn]] void ThrowNotShared(const Value& v, const Type* wanted);

/// Class types a reference parameter binds to in place: the argument's own object, record, boxed struct or text.
template <class T>
inline constexpr bool kInPlace = std::is_class_v<T> && !IsWrapper<T>::value && !std::is_same_v<T, Value> &&
                                 !std::is_same_v<T, std::string_view> && !std::is_base_of_v<SceneEventBase, T>;

/// One method argument read from its Value for the length of the call (the caller keeps the Values alive).
/// Parameters by value or T&& get a copy of their own; const T& of a class type refers to the argument's instance.
template <class A, class T = std::remove_cvref_t<A>, class = void>
struct Arg {
    static_assert(!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                  "a T& method parameter must name an object or record type (shared by reference); take const T& or T");
    static const Type* ParameterType() { return TypeOf<T>(); }
    explicit Arg(const Value& v) : held(FromValue<T>(v)) {}
    decltype(auto) Get() {
        if constexpr (std::is_lvalue_reference_v<A>) {
            return static_cast<A>(held);
        } else {
            return std::move(held);
        }
    }
    T held;
};
template <class A, class T>
struct Arg<A, T, std::enable_if_t<std::is_lvalue_reference_v<A> && kInPlace<T>>> {
    static constexpr bool kMutable = !std::is_const_v<std::remove_reference_t<A>>;
    static_assert(!kMutable || !kNative<T>, "a T& method parameter cannot name a basic type; take const T& or T");
    static const Type* ParameterType() { return TypeOf<T>(); }
    explicit Arg(const Value& v) : p(static_cast<T*>(v.InstancePointer(TypeOf<T>()))) {
        // A boxed struct is the argument's own copy: writes through T& would be lost or reach other copies.
        if (kMutable && p && v.Kind() != ValueKind::Object && v.Kind() != ValueKind::Record) ThrowNotShared(v, TypeOf<T>());
        if (!p) ThrowWrongArgument(v, TypeOf<T>());
    }
    A Get() { return *p; }
    T* p;
};
template <class A>
struct Arg<A, Value, std::enable_if_t<std::is_lvalue_reference_v<A>>> {
    static_assert(std::is_const_v<std::remove_reference_t<A>>, "take const Value& or Value");
    static const Type* ParameterType() { return TypeOf<Value>(); }
    explicit Arg(const Value& v) : value(v) {}
    const Value& Get() { return value; }
    const Value& value;
};
template <class A>
struct Arg<A, std::string_view> {
    static const Type* ParameterType() { return TypeOf<std::string>(); }
    explicit Arg(const Value& v) : text(v.AsString()) {}
    std::string_view Get() { return text; }
    std::string_view text;
};
template <class A>
struct Arg<A, const char*> {
    static const Type* ParameterType() { return TypeOf<std::string>(); }
    explicit Arg(const Value& v) : text(v.AsString().c_str()) {}
    const char* Get() { return text; }
    const char* text;
};

template <class Args, std::size_t... I>
std::vector<const Type*> ParameterTypes(std::index_sequence<I...>) {
    return {Arg<std::tuple_element_t<I, Args>>::ParameterType()...};
}

template <class R>
inline constexpr bool kTextReturn =
    std::is_same_v<std::remove_cvref_t<R>, std::string_view> || std::is_same_v<std::remove_cvref_t<R>, const char*>;
template <class R>
inline constexpr bool kObjectReturn = std::is_lvalue_reference_v<R> && std::is_class_v<std::remove_cvref_t<R>> &&
                                      (std::is_base_of_v<Object, std::remove_cvref_t<R>> || std::is_polymorphic_v<std::remove_cvref_t<R>>);

template <class R>
const Type* ReturnType() {
    if constexpr (kTextReturn<R>) {
        return TypeOf<std::string>();
    } else {
        return TypeOf<R>();
    }
}

/// The result as a Value: references to data are copied, references to objects become handles, text views text.
template <class R, class Call>
Value Returning(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else if constexpr (kTextReturn<R>) {
        return Value(call());
    } else if constexpr (kObjectReturn<R>) {
        return ToValue(&call());
    } else {
        return ToValue<std::remove_cvref_t<R>>(call());
    }
}

} // namespace detail

/// Makes a Method from a member function pointer (instance) or a free function pointer (static). Parameters
/// may be T, const T&, T&&, std::string_view and const char* (text), and T& for objects and records.
/// `self` is taken as T for members (declared on T or a base of T).
template <class T, class F>
Method MakeMethod(std::string name, F fn) {
    using Tr = detail::FnTraits<F>;
    using Args = typename Tr::Args;
    constexpr std::size_t n = std::tuple_size_v<Args>;
    Method m;
    m.name = name;
    m.declaringType = TypeOf<T>();
    m.returnType = detail::ReturnType<typename Tr::Return>();
    m.parameters = detail::ParameterTypes<Args>(std::make_index_sequence<n>{});
    m.isStatic = !Tr::kMember;
    m.invoke = [fn, name](Value& self, std::span<const Value> args) -> Value {
        if (args.size() != n) throw ArgumentError(detail::CountMessage(name, n, args.size()));
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            [[maybe_unused]] T* t = nullptr;
            if constexpr (Tr::kMember) t = Tr::kConst ? detail::Self<T>(self) : detail::MutableSelf<T>(self);
            // Braces read the arguments left to right; what they hold lives until the call returns.
            [[maybe_unused]] std::tuple<detail::Arg<std::tuple_element_t<I, Args>>...> read{
                detail::Arg<std::tuple_element_t<I, Args>>(args[I])...};
            if constexpr (Tr::kMember) {
                using C = typename Tr::Class;
                static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "method of another class");
                return detail::Returning<typename Tr::Return>(
                    [&]() -> decltype(auto) { return (static_cast<C*>(t)->*fn)(std::get<I>(read).Get()...); });
            } else {
                return detail::Returning<typename Tr::Return>([&]() -> decltype(auto) { return fn(std::get<I>(read).Get()...); });
            }
        }(std::make_index_sequence<n>{});
    };
    return m;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type) : t_(type) { t_.registered_ = true; }

    /// "ZestLib.Name", or a bare name for a class outside a namespace.
    TypeBuilder& Name(std::string fullName) {
        detail::SetNames(t_, std::move(fullName));
        return *this;
    }
    /// The module a "Name, Module" text names.
    TypeBuilder& Module(std::string module) {
        detail::SetModule(t_, std::move(module));
        return *this;
    }
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        t_.base_ = {TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }};
        return *this;
    }
    template <class I>
    TypeBuilder& Interface() {
        static_assert(std::is_base_of_v<I, T>);
        t_.interfaces_.push_back({TypeOf<I>(), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
        return *this;
    }
    TypeBuilder& SetKind(reflect::Kind kind) {
        t_.kind_ = kind;
        return *this;
    }

    /// A public data member; scene events are reached through Member::event and read as event references.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        Member f = NewMember(std::move(name), TypeOf<M>(), false);
        f.serialized = true;
        if constexpr (std::is_base_of_v<SceneEventBase, M>) {
            f.event = [member](const Value& inst) -> SceneEventBase* {
                void* p = inst.InstancePointer(TypeOf<T>());
                return p ? static_cast<SceneEventBase*>(&(static_cast<C*>(static_cast<T*>(p))->*member)) : nullptr;
            };
            f.get = [member](const Value& inst) -> Value {
                T* self = detail::Self<T>(inst);
                const Object* owner = nullptr;
                if constexpr (std::is_base_of_v<Object, T>) owner = self;
                return Value::EventRef(owner, &(static_cast<C*>(self)->*member), TypeOf<M>());
            };
        } else {
            f.get = [member](const Value& inst) -> Value { return ToValue<M>(static_cast<C*>(detail::Self<T>(inst))->*member); };
            if constexpr (!std::is_const_v<M> && std::is_copy_assignable_v<M>)
                f.set = [member](Value& inst, const Value& v) {
                    M x = FromValue<M>(v);
                    static_cast<C*>(detail::MutableSelf<T>(inst))->*member = std::move(x);
                };
            if constexpr (!std::is_const_v<M> && std::is_copy_assignable_v<M>)
                f.address = [member](void* self) -> void* { return &(static_cast<C*>(static_cast<T*>(self))->*member); };
            if constexpr (detail::kPlainField<M>) {
                f.assign = [](void* to, const void* from) { *static_cast<M*>(to) = *static_cast<const M*>(from); };
                f.load = [](const void* field) -> Value { return ToValue<M>(*static_cast<const M*>(field)); };
                f.store = [](void* field, const Value& v) { *static_cast<M*>(field) = FromValue<M>(v); };
            }
            if constexpr (detail::kSharedField<M>)
                f.deref = [](void* field) -> void* { return static_cast<M*>(field)->get(); };
        }
        t_.fields_.push_back(std::move(f));
        return *this;
    }
    template <class M>
    TypeBuilder& StaticField(std::string name, M* variable) {
        Member f = NewMember(std::move(name), TypeOf<M>(), true);
        f.get = [variable](const Value&) -> Value { return ToValue<M>(*variable); };
        if constexpr (!std::is_const_v<M>) f.set = [variable](Value&, const Value& v) { *variable = FromValue<M>(v); };
        t_.fields_.push_back(std::move(f));
        return *this;
    }

    /// Getter: a member function (or callable taking T&) for an instance property, a free function for a
    /// static one. Setter (optional): the same, taking the property's type.
    template <class G>
    TypeBuilder& Property(std::string name, G getter) {
        return Property(std::move(name), getter, nullptr);
    }
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        constexpr bool instance = std::is_invocable_v<G, T&>;
        using R = std::remove_cvref_t<typename std::conditional_t<instance, std::invoke_result<G, T&>, std::invoke_result<G>>::type>;
        Member p = NewMember(std::move(name), TypeOf<R>(), !instance);
        if constexpr (instance) {
            p.get = [getter](const Value& inst) -> Value { return ToValue<R>(std::invoke(getter, *detail::Self<T>(inst))); };
        } else {
            p.get = [getter](const Value&) -> Value { return ToValue<R>(std::invoke(getter)); };
        }
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            if constexpr (instance) {
                p.set = [setter](Value& inst, const Value& v) {
                    R x = FromValue<R>(v);
                    std::invoke(setter, *detail::MutableSelf<T>(inst), std::move(x));
                };
            } else {
                p.set = [setter](Value&, const Value& v) { std::invoke(setter, FromValue<R>(v)); };
            }
        }
        t_.properties_.push_back(std::move(p));
        return *this;
    }

    /// A property that scene files store and Instantiate copies, like a field.
    template <class G, class S>
    TypeBuilder& SerializedProperty(std::string name, G getter, S setter) {
        Property(std::move(name), getter, setter);
        t_.properties_.back().serialized = true;
        return *this;
    }

    /// A member function (instance) or a free function (static). Register overloads under the same name
    /// with static_cast to pick each one.
    template <class F>
    TypeBuilder& Method(std::string name, F fn) {
        t_.methods_.push_back(MakeMethod<T>(std::move(name), fn));
        return *this;
    }
    /// A generic method: `instantiate` makes the method for one type argument (MakeMethod helps).
    TypeBuilder& GenericMethod(std::string name, std::function<reflect::Method(const Type*)> instantiate) {
        reflect::Method m;
        m.name = std::move(name);
        m.declaringType = &t_;
        m.instantiate = std::move(instantiate);
        t_.methods_.push_back(std::move(m));
        return *this;
    }
    /// A static operation called like a method of its first parameter's type.
    template <class F>
    TypeBuilder& Extension(std::string name, F fn) {
        static_assert(!detail::FnTraits<F>::kMember && std::tuple_size_v<typename detail::FnTraits<F>::Args> >= 1,
                      "an extension operation is a free function with at least one parameter");
        ExtensionOp op;
        op.name = name;
        op.declaringType = &t_;
        op.method = MakeMethod<T>(std::move(name), fn);
        Registry::AddExtension(std::move(op));
        return *this;
    }

    /// An entry of an enumeration.
    TypeBuilder& Enum(std::string name, T value)
        requires std::is_enum_v<T>
    {
        t_.enumEntries_.push_back({std::move(name), static_cast<std::int64_t>(value)});
        return *this;
    }

    TypeBuilder& Equality(std::function<bool(const T&, const T&)> eq) {
        const Type* self = &t_;
        t_.equals_ = [eq = std::move(eq), self](const Value& a, const Value& b) {
            const void* pa = a.InstancePointer(self);
            const void* pb = b.InstancePointer(self);
            return pa && pb && eq(*static_cast<const T*>(pa), *static_cast<const T*>(pb));
        };
        return *this;
    }
    TypeBuilder& Hash(std::function<std::size_t(const T&)> h) {
        const Type* self = &t_;
        t_.hash_ = [h = std::move(h), self](const Value& v) {
            const void* p = v.InstancePointer(self);
            return p ? h(*static_cast<const T*>(p)) : 0;
        };
        return *this;
    }
    TypeBuilder& Text(std::function<std::string(const T&)> text) {
        const Type* self = &t_;
        t_.text_ = [text = std::move(text), self](const Value& v) {
            const void* p = v.InstancePointer(self);
            return p ? text(*static_cast<const T*>(p)) : std::string();
        };
        return *this;
    }
    /// `to` writes the JSON form; `from` reads it and returns a T (structs) or std::shared_ptr<T> (records),
    /// throwing ConversionError when the token does not fit.
    template <class From>
    TypeBuilder& JsonCodec(std::function<Json(const T&)> to, From from) {
        const Type* self = &t_;
        t_.toJson_ = [to = std::move(to), self](const Value& v) {
            const void* p = v.InstancePointer(self);
            return p ? to(*static_cast<const T*>(p)) : Json();
        };
        t_.fromJson_ = [from](const Json& j) { return ToValue(from(j)); };
        return *this;
    }

    Type& Raw() { return t_; }

private:
    Member NewMember(std::string name, const Type* type, bool isStatic) {
        Member m;
        m.name = std::move(name);
        m.type = type;
        m.declaringType = &t_;
        m.isStatic = isStatic;
        return m;
    }
    Type& t_;
};

/// Runs a ZS_REFLECT block during static initialisation.
template <class T>
struct Registrar {
    Registrar(void (*build)(TypeBuilder<T>&), const char* cppName) {
        Type& t = const_cast<Type&>(*TypeOf<T>());
        TypeBuilder<T> builder(t);
        std::string module;
        builder.Name(detail::DefaultName(cppName, module));
        builder.Module(module);
        build(builder);
        Registry::Publish(&t);
    }
};

} // namespace engine::reflect

#define ZS_REFLECT_CAT2(a, b) a##b
#define ZS_REFLECT_CAT(a, b) ZS_REFLECT_CAT2(a, b)
#define ZS_REFLECT_IMPL(T, registrar)                                                                          \
    template <>                                                                                                \
    struct engine::reflect::Reflection<T> {                                                                    \
        static void Build(::engine::reflect::TypeBuilder<T>& type);                                            \
    };                                                                                                         \
    namespace {                                                                                                \
    const ::engine::reflect::Registrar<T> registrar{&::engine::reflect::Reflection<T>::Build, #T};             \
    }                                                                                                          \
    void engine::reflect::Reflection<T>::Build([[maybe_unused]] ::engine::reflect::TypeBuilder<T>& type)

/// Registers T; the braces that follow are the registration body, with `type` the builder.
#define ZS_REFLECT(T) ZS_REFLECT_IMPL(T, ZS_REFLECT_CAT(zsReflectRegistrar, __COUNTER__))
