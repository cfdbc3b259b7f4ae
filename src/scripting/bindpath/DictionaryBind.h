// DictionaryBind: the entry under a text key of a dictionary with text keys.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

#include <string>

namespace ZestLib {

class DictionaryBind final : public IBind {
public:
    DictionaryBind(std::string key, const engine::reflect::Type* resultType) : key_(std::move(key)), resultType_(resultType) {}
    /// Takes a key node on a dictionary type whose keys are text.
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    /// None when the key is missing (not an error) or there is no instance.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// Adds the entry or replaces its value.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return resultType_; }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override { return resultType_; }
    bool IsInitialized() const override { return true; }

private:
    engine::reflect::Value key_;
    const engine::reflect::Type* resultType_;
};

} // namespace ZestLib
