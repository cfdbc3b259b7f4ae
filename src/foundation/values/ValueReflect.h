// Registration help for value kinds: a text field that may be null, seen by bindings as text or none.
#pragma once

#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>

namespace ZestLib {

template <class T, class C>
void RegisterOptionalText(engine::reflect::TypeBuilder<T>& type, std::string name, std::optional<std::string> C::*member) {
    using engine::reflect::Value;
    type.SerializedProperty(
        std::move(name), [member](T& self) { return self.*member ? Value(*(self.*member)) : Value(); },
        [member](T& self, Value v) {
            if (v.IsNone())
                (self.*member).reset();
            else
                self.*member = v.AsString();
        });
}

} // namespace ZestLib
