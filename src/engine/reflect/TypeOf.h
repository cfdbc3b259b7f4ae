// TypeOf<T>(): the runtime type of a C++ type; ValueCodec<T>: strict moves between C++ values and Value.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"

#include <map>
#include <utility>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
// Forward declarations are enough here: std::is_base_of needs the derived class complete, not the
// base it is tested against.
class Component;
class SceneObject;
} // namespace engine

namespace engine::reflect {

// Declared ahead of TypeOf because the two refer to each other: TypeOf calls Describe, and the
// container specialisations call TypeOf for their elements.
template <class T>
struct Describe;

template <class T>
const Type* TypeOf() {
    // Const and reference are stripped first, so T, const T& and T&& share one description.
    return Describe<std::remove_cvref_t<T>>::Get();
}

namespace detail {

template <class T>
concept EqualityComparable = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};

// Declared early because Describe takes its address before the body can be written; the body
// itself calls TypeOf.
template <class T>
void InitDefault(Type& t);

// Marks the containers and handles that have their own Describe and ValueCodec. It keeps them out
// of kBoxedStruct, so a vector becomes a list instead of an opaque boxed struct.
template <class T>
struct IsWrapper : std::false_type {};
template <class T>
struct IsWrapper<std::vector<T>> : std::true_type {};
template <class T>
struct IsWrapper<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsWrapper<std::unordered_map<std::string, T>> : std::true_type {};
template <class T>
struct IsWrapper<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsWrapper<Ref<T>> : std::true_type {};

/// Types a Value holds natively (their Type comes from the built-ins).
template <class T>
inline constexpr bool kNative = std::is_arithmetic_v<T> || std::is_same_v<T, char32_t> || std::is_same_v<T, std::string> ||
                                std::is_same_v<T, Json> || std::is_same_v<T, Color> || std::is_same_v<T, Vector2> ||
                                std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Guid> ||
                                std::is_same_v<T, Value>;

/// A struct boxed by value in a Value.
template <class T>
inline constexpr bool kBoxedStruct = std::is_class_v<T> && std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T> &&
                                     !std::is_base_of_v<Object, T> && !std::is_base_of_v<SceneEventBase, T> &&
                                     !IsWrapper<T>::value && !kNative<T>;

} // namespace detail

template <class T>
struct Describe {
    static const Type* Get() {
        // The function-local static asks the registry once per T and keeps the pointer, with
        // initialisation guarded by the language. InitDefault is handed over to fill in what can
        // be deduced from T.
        static const Type* t = Registry::Slot(typeid(T), &detail::InitDefault<T>);
        return t;
    }
};
// Pointers, Ref and shared_ptr share the description of what they point to, so a Type does not
// tell how a C++ signature holds the object.
template <class T>
struct Describe<T*> : Describe<std::remove_cv_t<T>> {};
template <class T>
struct Describe<Ref<T>> : Describe<std::remove_cv_t<T>> {};
template <class T>
struct Describe<std::shared_ptr<T>> : Describe<std::remove_cv_t<T>> {};
template <class T>
struct Describe<std::vector<T>> {
    static const Type* Get() {
        // Nesting resolves from the inside out: vector<vector<int32_t>> asks for the list of
        // int32, then for the list of that list.
        static const Type* t = Registry::ListOf(TypeOf<T>());
        return t;
    }
};
template <class T>
struct Describe<std::map<std::string, T>> {
    static const Type* Get() {
        static const Type* t = Registry::DictionaryOf(TypeOf<std::string>(), TypeOf<T>());
        return t;
    }
};
// Both map classes give the same Type, so a dictionary read from one can be converted into the
// other.
template <class T>
struct Describe<std::unordered_map<std::string, T>> : Describe<std::map<std::string, T>> {};
template <>
struct Describe<SceneEvent<>> {
    static const Type* Get() {
        static const Type* t = Registry::EventOf(nullptr);
        return t;
    }
};
// Declared here because the event boxing below calls it, while its body needs the codecs defined
// further down.
template <class T>
Value ToValue(const T& v);
template <class A>
struct Describe<SceneEvent<A>> {
    // Recovers the argument from an untyped pointer, so p must be non-null and point to exactly A
    // without const and reference. Type::BoxEventArgument filters out null before it calls this.
    static Value Box(const void* p) { return ToValue(*static_cast<const std::remove_cvref_t<A>*>(p)); }
    static const Type* Get() {
        static const Type* t = Registry::EventOf(TypeOf<A>(), &Box);
        return t;
    }
};
namespace detail {
/// Integer types other than int32/int64 travel as the nearest of those two.
template <class I>
inline constexpr bool kOtherInteger = std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char32_t> &&
                                      !std::is_same_v<I, std::int32_t> && !std::is_same_v<I, std::int64_t>;
// Picks a type by size and sign: int16_t and uint16_t fit in int32, but uint32_t goes to int64
// because 4294967295 exceeds the int32 maximum. Eight-byte types go to int64.
template <class I>
using WideInteger = std::conditional_t<(sizeof(I) < 4 || (sizeof(I) == 4 && std::is_signed_v<I>)), std::int32_t, std::int64_t>;
} // namespace detail
template <class I>
    requires detail::kOtherInteger<I>
struct Describe<I> : Describe<detail::WideInteger<I>> {};
template <>
struct Describe<Value> {
    // A parameter declared as Value is described as the root type and therefore accepts arguments
    // of every type.
    static const Type* Get() { return Registry::Builtins().object; }
};
template <>
struct Describe<void> {
    static const Type* Get() { return Registry::Builtins().voidType; }
};

namespace detail {

template <class T>
void InitDefault(Type& t) {
    // Natives must be tested first, because strings, colours and vectors are classes too and would
    // otherwise reach the general class branch.
    if constexpr (kNative<T>) {
        // set up by Registry::Builtins
    } else if constexpr (std::is_enum_v<T>) {
        t.kind_ = Kind::Enum;
        // The lambda keeps the address of t, so a Type must stay where it is; its deleted copy
        // operations also rule out moving it. The default is 0 even when no entry has that value.
        t.factory_ = [&t] { return Value::Enum(&t, 0); };
    } else if constexpr (std::is_base_of_v<Object, T>) {
        t.object_ = true;
        if constexpr (std::is_base_of_v<Component, T>)
            t.kind_ = Kind::Component;
        else if constexpr (std::is_base_of_v<SceneObject, T>)
            t.kind_ = Kind::SceneObject;
        else
            t.kind_ = Kind::Class;
        // Object itself gets no base, as a link to itself would make the walks along the base
        // chain endless. The cast goes through T* first because p addresses a T, and only the
        // typed cast can adjust the pointer to the Object part.
        if constexpr (!std::is_same_v<T, Object>)
            t.base_ = {TypeOf<Object>(), [](void* p) -> void* { return static_cast<Object*>(static_cast<T*>(p)); }};
        // Abstract classes and those without a default constructor get no factory, and
        // CreateObject then returns nullptr for them.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.objectFactory_ = [] { return std::unique_ptr<Object>(new T()); };
        t.fromObject_ = [](Object* o) -> void* {
            // Most reads are on an object of exactly T: that needs no search of the class hierarchy.
            if constexpr (requires(Object* p) { static_cast<T*>(p); })
                if (o && &typeid(*o) == &typeid(T)) return static_cast<T*>(o);
            // Handles derived classes, null and objects of another type. It also serves classes
            // where static_cast is not allowed, such as those that inherit Object virtually.
            return dynamic_cast<T*>(o);
        };
    } else if constexpr (std::is_base_of_v<SceneEventBase, T>) {
        t.kind_ = Kind::Event;
        // A named event kind takes its argument from the engine event it derives from.
        if constexpr (requires { typename T::SceneEventType; }) {
            using E = typename T::SceneEventType;
            // The check for E differing from T stops an event that names itself as its
            // SceneEventType from becoming its own base.
            if constexpr (!std::is_same_v<E, T> && std::is_base_of_v<E, T>) {
                // Fetching the engine event's description first makes its argument type and boxing
                // function available to copy. The upcast then lets a pointer to the named event be
                // used where the engine event is expected.
                const Type* base = TypeOf<E>();
                t.element_ = base->element_;
                t.boxArgument_ = base->boxArgument_;
                t.base_ = {base, [](void* p) -> void* { return static_cast<E*>(static_cast<T*>(p)); }};
            }
        }
    } else if constexpr (kBoxedStruct<T>) {
        t.kind_ = Kind::Struct;
        if constexpr (std::is_default_constructible_v<T>)
            t.factory_ = [&t] { return Value::Box(&t, std::make_shared<T>()); };
        // The shared_ptr<void> made from make_shared<T> still destroys the copy as a T, so the
        // caller needs no knowledge of the type.
        t.clone_ = [](const void* p) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(p)); };
        // Without an operator==, equals_ stays empty and Type::Equals uses Value's comparison.
        if constexpr (EqualityComparable<T>)
            t.equals_ = [&t](const Value& a, const Value& b) {
                // Both values must hold an instance of this type, since the pointers are
                // dereferenced directly.
                return *static_cast<const T*>(a.InstancePointer(&t)) == *static_cast<const T*>(b.InstancePointer(&t));
            };
    } else if constexpr (std::is_class_v<T>) {
        // Takes the classes left over, such as polymorphic or non-copyable ones. Their default
        // value is a shared record, not a struct boxed by value.
        t.kind_ = Kind::Class;
        // Dynamic_cast can cross from Object to an interface that does not derive from it, as long
        // as the actual object implements both.
        if constexpr (std::is_polymorphic_v<T>) t.fromObject_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.factory_ = [&t] { return Value::Record(std::make_shared<T>(), &t); };
    }
}

// The noreturn mark matters: several From functions end with this call and have no return
// statement after it.
[[noreturn]] void ThrowWrongArgument(const Value& v, const Type* wanted);

} // namespace detail

/// Strict: From throws ArgumentError when the value is not of T's kind (None gives null handles).
template <class T, class = void>
struct ValueCodec;

// Adds no check of its own; whether a value fits is decided by the Value accessor named in the
// second argument.
#define ZS_NATIVE_CODEC(CppType, Accessor)                                        \
    template <>                                                                   \
    struct ValueCodec<CppType> {                                                  \
        static Value To(const CppType& v) { return Value(v); }                    \
        static CppType From(const Value& v) { return v.Accessor(); }              \
    };
ZS_NATIVE_CODEC(bool, AsBool)
ZS_NATIVE_CODEC(std::int32_t, AsInt32)
ZS_NATIVE_CODEC(std::int64_t, AsInt64)
ZS_NATIVE_CODEC(float, AsFloat)
ZS_NATIVE_CODEC(double, AsDouble)
ZS_NATIVE_CODEC(std::string, AsString)
ZS_NATIVE_CODEC(Json, AsJson)
ZS_NATIVE_CODEC(Color, AsColor)
ZS_NATIVE_CODEC(Vector2, AsVector2)
ZS_NATIVE_CODEC(Vector3, AsVector3)
ZS_NATIVE_CODEC(Vector4, AsVector4)
ZS_NATIVE_CODEC(Guid, AsGuid)
#undef ZS_NATIVE_CODEC

template <class I>
struct ValueCodec<I, std::enable_if_t<detail::kOtherInteger<I>>> {
    static Value To(I v) { return Value(static_cast<detail::WideInteger<I>>(v)); }
    // Accepts either stored width and checks the range afterwards. For uint8_t, 200 passes whether
    // it is stored as Int32 or Int64, while 300 and -1 throw. In_range compares the mathematical
    // values, so a negative number is not mistaken for a large unsigned one.
    static I From(const Value& v) {
        std::int64_t n = 0;
        if (v.Kind() == ValueKind::Int32) n = v.AsInt32();
        else if (v.Kind() == ValueKind::Int64) n = v.AsInt64();
        else detail::ThrowWrongArgument(v, TypeOf<I>());
        if (!std::in_range<I>(n)) throw ArgumentError("Value was either too large or too small for " + TypeOf<I>()->FullName());
        return static_cast<I>(n);
    }
};
template <>
struct ValueCodec<char32_t> {
    static Value To(char32_t v) { return Value::Char(v); }
    static char32_t From(const Value& v) { return v.AsChar(); }
};
template <>
struct ValueCodec<Value> {
    static Value To(const Value& v) { return v; }
    static Value From(const Value& v) { return v; }
};

template <class E>
struct ValueCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value To(E v) { return Value::Enum(TypeOf<E>(), static_cast<std::int64_t>(v)); }
    static E From(const Value& v) {
        // The type must be the very same enum. A plain integer or a value of another enum is
        // refused, even when the number matches.
        if (v.Kind() != ValueKind::Enum || v.GetType() != TypeOf<E>()) detail::ThrowWrongArgument(v, TypeOf<E>());
        return static_cast<E>(v.EnumValue());
    }
};

template <class T>
struct ValueCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>>> {
    static Value To(T* v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return Value::FromObject(v, TypeOf<T>());
        } else {
            // An interface pointer need not derive from Object, so the cast searches the actual
            // object for its Object part and gives null when it has none.
            return Value::FromObject(dynamic_cast<const Object*>(v), TypeOf<T>());
        }
    }
    static T* From(const Value& v) {
        // None becomes a null pointer. An object that is not a T throws instead of turning into
        // null, so callers can tell a missing object from a wrong one.
        if (v.Kind() == ValueKind::None) return nullptr;
        if (v.Kind() == ValueKind::Object)
            if (auto* t = dynamic_cast<T*>(v.AsObject())) return t;
        detail::ThrowWrongArgument(v, TypeOf<T>());
    }
};
template <class T>
struct ValueCodec<Ref<T>> {
    static Value To(const Ref<T>& v) { return ValueCodec<T*>::To(v.Get()); }
    // Reuses the pointer codec, so None gives an empty Ref and an object of the wrong class
    // throws.
    static Ref<T> From(const Value& v) { return Ref<T>(ValueCodec<T*>::From(v)); }
};

template <class T>
struct ValueCodec<std::shared_ptr<T>> {
    static Value To(const std::shared_ptr<T>& v) {
        // An empty pointer becomes None, the counterpart of the None test in From.
        if (!v) return {};
        const Type* type = TypeOf<T>();
        // The stored address and the stored type must belong together, because casts to a base
        // start from that type. With a registered dynamic type, both switch to the most derived
        // object; otherwise both stay at T.
        if constexpr (std::is_polymorphic_v<T>)
            if (const Type* rt = Registry::ForTypeId(typeid(*v))) {
                // The record keeps a pointer to its most derived object, so base views are reachable.
                return Value::Record(std::shared_ptr<void>(v, dynamic_cast<void*>(v.get())), rt);
            }
        // Constness is dropped because a record holds a plain shared_ptr<void>. Ownership stays
        // shared with v, so the object is not copied.
        return Value::Record(std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_cv_t<T>>(v)), type);
    }
    static std::shared_ptr<T> From(const Value& v) {
        if (v.Kind() == ValueKind::None) return nullptr;
        // The aliasing constructor shares ownership of the whole record while pointing at its T
        // part, so the result keeps the object alive even when T is only a base of it.
        if (v.Kind() == ValueKind::Record)
            if (void* p = v.InstancePointer(TypeOf<T>())) return std::shared_ptr<T>(v.RecordData(), static_cast<T*>(p));
        detail::ThrowWrongArgument(v, TypeOf<T>());
    }
};

template <class T>
struct ValueCodec<std::vector<T>> {
    // Converts element by element into a new list, so later changes to the vector do not reach the
    // Value.
    static Value To(const std::vector<T>& v) {
        std::vector<Value> items;
        items.reserve(v.size());
        for (const auto& x : v) items.push_back(ValueCodec<T>::To(x));
        return Value::NewList(TypeOf<T>(), std::move(items));
    }
    static std::vector<T> From(const Value& v) {
        // None reads as an empty vector, so From does not distinguish it from an empty list. An
        // element of the wrong type throws from its own codec and the partial result is dropped.
        if (v.Kind() == ValueKind::None) return {};
        if (v.Kind() != ValueKind::List) detail::ThrowWrongArgument(v, TypeOf<std::vector<T>>());
        std::vector<T> out;
        for (const auto& x : v.AsList().items) out.push_back(ValueCodec<T>::From(x));
        return out;
    }
};

namespace detail {
// Serves both map classes, which differ here only in the order of iteration: entries are sorted by
// key for std::map and in no specified order for unordered_map.
template <class M>
struct MapCodec {
    using T = typename M::mapped_type;
    static Value To(const M& m) {
        auto d = std::make_shared<ValueDictionary>();
        d->keyType = TypeOf<std::string>();
        d->valueType = TypeOf<T>();
        for (const auto& [k, x] : m) d->entries.emplace_back(Value(k), ValueCodec<T>::To(x));
        return Value::Dictionary(std::move(d));
    }
    static M From(const Value& v) {
        if (v.Kind() == ValueKind::None) return {};
        if (v.Kind() != ValueKind::Dictionary) ThrowWrongArgument(v, TypeOf<M>());
        M out;
        // Keys must be text. If a key occurs twice among the entries, the later one replaces the
        // earlier.
        for (const auto& [k, x] : v.AsDictionary().entries) out[k.AsString()] = ValueCodec<T>::From(x);
        return out;
    }
};
} // namespace detail
template <class T>
struct ValueCodec<std::map<std::string, T>> : detail::MapCodec<std::map<std::string, T>> {};
template <class T>
struct ValueCodec<std::unordered_map<std::string, T>> : detail::MapCodec<std::unordered_map<std::string, T>> {};

/// Registered structs, boxed by value.
template <class T>
struct ValueCodec<T, std::enable_if_t<detail::kBoxedStruct<T>>> {
    // Boxes a fresh copy, so the Value and the caller's struct do not affect each other
    // afterwards.
    static Value To(const T& v) { return Value::Box(TypeOf<T>(), std::make_shared<T>(v)); }
    // Returns a copy of the boxed data. None is refused as well, because a struct has no null
    // state to stand for it.
    static T From(const Value& v) {
        if (v.Kind() == ValueKind::Struct)
            if (const void* p = v.InstancePointer(TypeOf<T>())) return *static_cast<const T*>(p);
        detail::ThrowWrongArgument(v, TypeOf<T>());
    }
};

template <class T>
Value ToValue(const T& v) {
    return ValueCodec<std::remove_cvref_t<T>>::To(v);
}
// T appears only in the return type, so callers must name it, as in FromValue<float>(v). The codec
// does the checking and throws when the value does not fit.
template <class T>
T FromValue(const Value& v) {
    return ValueCodec<std::remove_cvref_t<T>>::From(v);
}

} // namespace engine::reflect
