// The one declaration a class header needs for ZS_REFLECT_FRIEND.
#pragma once

namespace engine::reflect {
template <class T>
struct Reflection;
} // namespace engine::reflect

/// Lets the ZS_REFLECT block of Class reach its private members.
#define ZS_REFLECT_FRIEND(Class) friend struct ::engine::reflect::Reflection<Class>
