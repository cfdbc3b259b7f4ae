// Runtime type descriptions: names, kind, bases, members, methods, enum entries and per-type operations.
#pragma once

#include "engine/reflect/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class SceneEventBase;
} // namespace engine

namespace engine::reflect {

class Type;
class Value;
struct TypeAccess;
namespace detail {
template <class T>
void InitDefault(Type& t);
}

enum class Kind : std::uint8_t {
    Void,
    Basic,       // bool, char, numbers, text
    Enum,
    Struct,      // copied by value (boxed in a Value)
    Class,       // shared reference records and plain objects
    SceneObject,
    Component,
    List,
    Dictionary,
    Json,
    Event,       // scene events; reached by address, never copied
    Object,      // the root type: accepts every value
};

/// A field or a property. Get/Set throw ArgumentError for an instance of the wrong type.
struct Member {
    std::string name;
    const Type* type = nullptr;
    const Type* declaringType = nullptr;
    bool isStatic = false;
    /// Written to and read from scene files and copied by Instantiate: fields yes, properties on request.
    bool serialized = false;
    std::function<Value(const Value& instance)> get;
    /// Empty for read-only members. Struct instances are written in place (the Value's own copy).
    std::function<void(Value& instance, const Value& value)> set;
    /// Scene-event fields only: the event object inside the instance, nullptr for a wrong instance.
    std::function<SceneEventBase*(const Value& instance)> event;
    /// Writable fields (scene events aside): the field inside a pointer to the declaring type. It lets
    /// per-frame copies and field paths skip boxing; empty for every other member.
    std::function<void*(void* instance)> address;
    /// Writable fields of a plain type (bool, int, int64, float, double, text, colour, vectors; one C++ type
    /// each): an assignment between two fields of the same `type`, the field's value at its address, and a
    /// write at its address that converts as `set` does (and fails as it does, before writing).
    void (*assign)(void* to, const void* from) = nullptr;
    Value (*load)(const void* field) = nullptr;
    void (*store)(void* field, const Value& value) = nullptr;
    /// Writable shared_ptr fields: the object the pointer at `field` holds (seen as `type`), nullptr when empty.
    void* (*deref)(void* field) = nullptr;

    bool CanRead() const { return static_cast<bool>(get); }
    bool CanWrite() const { return static_cast<bool>(set); }
    Value Get(const Value& instance) const;
    /// Throws NotSupportedError when the member is read-only.
    void Set(Value& instance, const Value& value) const;
};

struct Method {
    std::string name;
    const Type* declaringType = nullptr;
    const Type* returnType = nullptr;
    std::vector<const Type*> parameters;
    bool isStatic = false;
    /// Checks the argument count and kinds (ArgumentError) and calls; `self` is ignored when static.
    std::function<Value(Value& self, std::span<const Value> args)> invoke;
    /// Generic methods: makes the method for one type argument; empty for ordinary methods.
    std::function<Method(const Type* typeArgument)> instantiate;

    bool IsGeneric() const { return static_cast<bool>(instantiate); }
    Value Invoke(Value& self, std::span<const Value> args) const;
    Value Invoke(const Value& self, std::span<const Value> args) const;
};

/// A static operation called like a method of its first parameter's type.
struct ExtensionOp {
    std::string name;
    const Type* declaringType = nullptr;
    Method method; // static; parameters[0] is the extended type
    const Type* FirstParameter() const { return method.parameters.empty() ? nullptr : method.parameters[0]; }
};

struct EnumEntry {
    std::string name;
    std::int64_t value = 0;
};

struct BaseLink {
    const Type* type = nullptr;
    void* (*upcast)(void*) = nullptr; // derived pointer to base pointer
};

class Type {
public:
    Type() = default;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// "ZestLib.VideoValue"; bare for classes outside a namespace; composed for lists ("List<int>").
    const std::string& FullName() const;
    const std::string& SimpleName() const;
    const std::string& Namespace() const { return namespace_; }
    const std::string& Module() const { return module_; }
    Kind GetKind() const { return kind_; }
    bool IsRegistered() const { return registered_; }

    const Type* Base() const { return base_.type; }
    const std::vector<BaseLink>& Interfaces() const { return interfaces_; }
    /// Lists: the element; dictionaries: the key and the value; events: the argument (nullptr: none).
    const Type* Element() const { return element_; }
    const Type* Key() const { return key_; }
    const Type* ValueType() const { return valueType_; }

    /// This type is other, a base or interface of it, or the root object type.
    bool IsAssignableFrom(const Type* other) const;
    /// Basic types but text, enums and structs: never null.
    bool IsValueType() const;
    bool IsObjectType() const; // derives from engine::Object

    /// Declared on this type or a base; a field wins over a property of the same name.
    const Member* FindField(std::string_view name) const;
    const Member* FindProperty(std::string_view name) const;
    const std::vector<Member>& Fields() const { return fields_; }
    const std::vector<Member>& Properties() const { return properties_; }
    const std::vector<Method>& Methods() const { return methods_; }

    /// Method by argument types: a parameter of a base type accepts a derived type; the most specific
    /// overload wins; a tie throws AmbiguityError. Searches this type, then its bases.
    const Method* FindMethod(std::string_view name, std::span<const Type* const> argumentTypes) const;
    /// The method of that name taking exactly one parameter that accepts `parameterType`.
    const Method* FindMethodWithParameter(std::string_view name, const Type* parameterType) const;
    const Method* FindMethodWithoutParameters(std::string_view name) const;
    /// By name only: nullptr when none, AmbiguityError when overloaded.
    const Method* FindMethodByName(std::string_view name) const;

    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries_; }
    /// A name (exact case) or a number; nullopt otherwise.
    std::optional<std::int64_t> ParseEnum(std::string_view text) const;
    /// The entry's name, or the number's text when no entry has it.
    std::string EnumName(std::int64_t value) const;

    /// A new default value: boxed struct, new record, empty list, zero. None when the type has no factory.
    Value Create() const;
    /// New object of an engine::Object type (components); nullptr when it has no factory.
    std::unique_ptr<Object> CreateObject() const;
    bool CanCreate() const { return static_cast<bool>(factory_) || static_cast<bool>(objectFactory_); }

    /// Per-type operations; Value's own operations fall back to these for structs and records.
    bool Equals(const Value& a, const Value& b) const;
    std::size_t Hash(const Value& v) const;
    std::string Text(const Value& v) const;
    Json ToJson(const Value& v) const;
    /// Throws ConversionError when the token does not fit.
    Value FromJson(const Json& token) const;
    bool HasJsonCodec() const { return static_cast<bool>(toJson_) && static_cast<bool>(fromJson_); }

    /// Event types: the event's argument (pointed at) as a Value; None for an event without argument.
    Value BoxEventArgument(const void* argument) const;

    /// Pointer to the base subobject `target` of an object of this type; nullptr when unrelated.
    void* CastTo(void* p, const Type* target) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class Registry;
    template <class T>
    friend void detail::InitDefault(Type& t);

    void ForEachOverload(std::string_view name, const std::function<void(const Method&)>& f) const;

    std::string fullName_, simpleName_, namespace_, module_;
    mutable std::string composedName_;
    Kind kind_ = Kind::Class;
    bool registered_ = false;
    bool object_ = false;
    BaseLink base_;
    std::vector<BaseLink> interfaces_;
    const Type* element_ = nullptr;
    const Type* key_ = nullptr;
    const Type* valueType_ = nullptr;
    std::vector<Member> fields_, properties_;
    std::vector<Method> methods_;
    std::vector<EnumEntry> enumEntries_;
    std::function<Value()> factory_;
    std::function<std::unique_ptr<Object>()> objectFactory_;
    std::function<bool(const Value&, const Value&)> equals_;
    std::function<std::size_t(const Value&)> hash_;
    std::function<std::string(const Value&)> text_;
    std::function<Json(const Value&)> toJson_;
    std::function<Value(const Json&)> fromJson_;
    std::function<std::shared_ptr<void>(const void*)> clone_; // structs: copies the boxed data
    Value (*boxArgument_)(const void*) = nullptr;
    void* (*fromObject_)(Object*) = nullptr;                   // classes: dynamic cast from an engine object
    friend class Value;
    friend struct TypeAccess;
};

} // namespace engine::reflect
