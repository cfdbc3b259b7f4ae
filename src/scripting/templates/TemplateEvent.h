// TemplateEvent: lets a control inside a list copy call a method of the list's owner with its element.
#pragma once

#include "scripting/bindings/ITemplateReceiver.h"

#include "engine/core/Component.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

#include <string>

namespace ZestLib {

class TemplateEvent : public engine::Behaviour, public ITemplateReceiver {
public:
    /// A public method of the list owner taking one parameter that accepts the element.
    std::string sourceEventMethod;

    const engine::reflect::Value& Item() const { return item_; }
    void SetItem(engine::reflect::Value item) { item_ = std::move(item); }
    const engine::reflect::Value& TemplateSource() const { return templateSource_; }
    void SetTemplateSource(engine::reflect::Value source) { templateSource_ = std::move(source); }

    void ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value& source) override;
    /// Calls the method on the owner with the element; nothing when something is missing or no method
    /// fits. An element the kept method does not take is an argument error from the call.
    void Invoke();

private:
    engine::reflect::Value item_;
    engine::reflect::Value templateSource_;
    const engine::reflect::Type* templateSourceType_ = nullptr;
    const engine::reflect::Method* templateSourceMethod_ = nullptr;
};

} // namespace ZestLib
