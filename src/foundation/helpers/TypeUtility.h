// TypeUtility and TypeExtensions: type names to runtime types and back, and the extension operations of a type.
#pragma once

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeOf.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ZestLib {

struct TypeUtility {
    /// First match wins, names compared exactly: "Name, Module" looks only in that module; otherwise the
    /// framework's types by full name, the engine's, the application's, then the short name with the
    /// framework namespace in front. Null when nothing matches.
    static const engine::reflect::Type* GetTypeByName(std::string_view name) { return engine::reflect::Registry::Find(name); }

    /// Full name: namespace, a dot, the class name ("ZestLib.ToastManager"; bare outside a namespace), as
    /// manager holders and configuration topics are named. Taken from `static constexpr std::string_view
    /// kFullTypeName` when the class has one (class templates give theirs this way, or specialise
    /// FullName), else the registry's name of a registered class, else the compiler's name with "::"
    /// written as ".".
    template <class T>
    static std::string FullName() {
        if constexpr (requires { T::kFullTypeName; }) {
            return std::string(T::kFullTypeName);
        } else {
            const auto* t = engine::reflect::TypeOf<T>();
            if (t && t->IsRegistered() && !t->FullName().empty()) return t->FullName();
            return DemangledDottedName(typeid(T));
        }
    }
    /// The class name without its namespace.
    template <class T>
    static std::string SimpleName() {
        return SimpleName(FullName<T>());
    }
    /// The last dotted part of a full name, dots inside template arguments left alone.
    static std::string SimpleName(std::string_view fullName);
    /// "ns.Outer.Name" from the compiler's name of a type ("ns::Outer::Name").
    static std::string DemangledDottedName(const std::type_info& type);
};

struct TypeExtensions {
    /// Every extension operation whose first parameter accepts a value of type t, in a fixed order.
    static std::vector<const engine::reflect::ExtensionOp*> GetExtensionMethods(const engine::reflect::Type* t) {
        return engine::reflect::Registry::ExtensionsFor(t);
    }
    /// The first of those named exactly methodName, or null.
    static const engine::reflect::ExtensionOp* GetExtensionMethod(const engine::reflect::Type* t, std::string_view methodName) {
        return engine::reflect::Registry::FindExtension(t, methodName);
    }
};

} // namespace ZestLib
