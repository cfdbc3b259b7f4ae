// The registry of runtime types: lookup by name and by C++ type, containers, extension operations.
#pragma once

#include "engine/reflect/Type.h"

#include <string_view>
#include <typeindex>
#include <vector>

namespace engine::reflect {

/// The namespace and module of the framework's own classes; short names are looked up in it last.
inline constexpr std::string_view kFrameworkModule = "ZestLib";
/// The module of the engine's and the language's types.
inline constexpr std::string_view kEngineModule = "Engine";

/// The built-in types, made on first use.
struct BuiltinTypes {
    const Type* voidType;
    const Type* object; // the root: accepts every value
    const Type* boolean;
    const Type* character;
    const Type* int32;
    const Type* int64;
    const Type* single;
    const Type* dbl;
    const Type* string;
    const Type* json;
    const Type* color;
    const Type* vector2;
    const Type* vector3;
    const Type* vector4;
    const Type* guid;
};

class Registry {
public:
    static const BuiltinTypes& Builtins();

    /// Name resolution, first match wins, names compared exactly: a "Name, Module" text looks only in that
    /// module; otherwise the framework's types by full name, the engine's, every other module's, then the
    /// short name with the framework namespace in front. nullptr when nothing matches.
    static const Type* Find(std::string_view name);
    /// The first type (in the order above) whose simple name is `name`.
    static const Type* FindBySimpleName(std::string_view name);
    /// The registered class of an object's dynamic type, nullptr when that class is not registered.
    static const Type* RuntimeType(const Object* object);
    static const Type* ForTypeId(std::type_index id);
    /// Every registered type with a name, in the lookup order.
    static std::vector<const Type*> Types();

    static const Type* ListOf(const Type* element);
    static const Type* DictionaryOf(const Type* key, const Type* value);
    /// A scene event type; `argument` is nullptr for an event without argument. `box` turns a pointer to
    /// the event's argument into a Value.
    static const Type* EventOf(const Type* argument, Value (*box)(const void*) = nullptr);

    /// Extension operations whose first parameter accepts `t`, in a fixed order (declaring type's full
    /// name, then declaration order).
    static std::vector<const ExtensionOp*> ExtensionsFor(const Type* t);
    static const ExtensionOp* FindExtension(const Type* t, std::string_view name);

    // Used by TypeOf and TypeBuilder.
    static Type* Slot(std::type_index id, void (*init)(Type&));
    static void Publish(Type* type);
    static void AddExtension(ExtensionOp op);
};

} // namespace engine::reflect
