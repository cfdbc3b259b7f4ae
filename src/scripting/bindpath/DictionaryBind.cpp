/*
 * Binds a text key to an entry of a dictionary. FromMember looks for a dictionary type along the
 * bases and interfaces, accepts it only with string keys and keeps its value type as the reported
 * type. Reads and writes then go directly to the instance's dictionary.
 */
#include "scripting/bindpath/DictionaryBind.h"

#include "scripting/bindpath/Binder.h"

#include "engine/reflect/Registry.h"

namespace ZestLib {

using engine::reflect::Kind;
using engine::reflect::Type;
using engine::reflect::Value;

namespace {

/// The type itself when it is a dictionary, else the first dictionary among its bases and interfaces.
const Type* DictionaryInterface(const Type* type) {
    // Each level is tested before its own interfaces and before its base, so the most derived
    // dictionary wins.
    for (const Type* t = type; t; t = t->Base()) {
        if (t->GetKind() == Kind::Dictionary) return t;
        for (const auto& link : t->Interfaces())
            if (link.type && link.type->GetKind() == Kind::Dictionary) return link.type;
    }
    return nullptr;
}

[[maybe_unused]] const bool installed = (Binder::InstallBindType(BindSlot::Dictionary, &DictionaryBind::FromMember), true);

} // namespace

BindPtr DictionaryBind::FromMember(const Type* type, const Expression& expression, const Type*) {
    if (!type || expression.Kind() != ExpressionKind::Dictionary) return nullptr;
    const Type* dictionary = DictionaryInterface(type);
    // Type descriptors are compared by address. Only the first dictionary found is considered: if
    // its keys are not strings, the search does not go on.
    if (!dictionary || dictionary->Key() != engine::reflect::Registry::Builtins().string) return nullptr;
    return std::make_shared<DictionaryBind>(static_cast<const DictionaryExpression&>(expression).key, dictionary->ValueType());
}

Value DictionaryBind::GetValue(const Value& instance) const {
    if (instance.IsNone()) return {};
    const Value* found = instance.AsDictionary().Find(key_);
    // An entry that holds none reads the same as a missing key.
    return found ? *found : Value();
}

void DictionaryBind::SetValue(Value& instance, const Value& value) const { instance.AsDictionary().Set(key_, value); }

} // namespace ZestLib
