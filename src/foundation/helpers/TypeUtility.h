// TypeUtility and TypeExtensions: type names to runtime types, and the extension operations of a type.
#pragma once

#include "engine/reflect/Registry.h"

#include <string_view>
#include <vector>

namespace ZestLib {

struct TypeUtility {
    /// First match wins, names compared exactly: "Name, Module" looks only in that module; otherwise the
    /// framework's types by full name, the engine's, the application's, then the short name with the
    /// framework namespace in front. Null when nothing matches.
    static const engine::reflect::Type* GetTypeByName(std::string_view name) { return engine::reflect::Registry::Find(name); }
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
