// TypeNames<T>: the full and simple type names that manager holders and configuration topics are named after.
#pragma once

#include "engine/reflect/TypeOf.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace ZestLib {

namespace detail {
/// "ns::Outer::Name" from the compiler's type name; "ns.Outer.Name" with dots.
std::string DemangledDottedName(const std::type_info& type);
std::string SimpleNameOf(std::string_view fullName);
} // namespace detail

/// Full name: namespace, a dot, the class name ("ZestLib.ToastManager"; bare outside a namespace).
/// Taken from `static constexpr std::string_view kFullTypeName` when the class has one (class
/// templates give theirs this way or specialise TypeNames), else the registry's name of a registered
/// class, else the compiler's name with "::" written as ".".
template <class T>
struct TypeNames {
    static std::string FullName() {
        if constexpr (requires { T::kFullTypeName; }) {
            return std::string(T::kFullTypeName);
        } else {
            const auto* t = engine::reflect::TypeOf<T>();
            if (t && t->IsRegistered() && !t->FullName().empty()) return t->FullName();
            return detail::DemangledDottedName(typeid(T));
        }
    }
    /// The class name without its namespace.
    static std::string SimpleName() { return detail::SimpleNameOf(FullName()); }
};

} // namespace ZestLib
