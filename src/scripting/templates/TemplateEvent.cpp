/*
 * Stores the element and source handed over by a template binding, and on Invoke calls the
 * source's method named by sourceEventMethod with that element as the only argument.
 */
#include "scripting/templates/TemplateEvent.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

using engine::reflect::Value;

void TemplateEvent::ReceiveTemplate(const Value& item, const Value& source) {
    item_ = item;
    templateSource_ = source;
}

void TemplateEvent::Invoke() {
    if (templateSource_.IsNone() || item_.IsNone() || sourceEventMethod.empty()) {
        templateSourceType_ = nullptr;
        templateSourceMethod_ = nullptr;
        return;
    }
    const engine::reflect::Type* type = templateSource_.GetType();
    // The lookup runs only when the source type changes. A failed one is kept as null too, so a
    // type without a fitting method is not searched on each call.
    if (type != templateSourceType_) {
        templateSourceType_ = type;
        templateSourceMethod_ = type ? type->FindMethodWithParameter(sourceEventMethod, item_.GetType()) : nullptr;
    }
    if (!templateSourceMethod_) return;
    const Value args[] = {item_};
    templateSourceMethod_->Invoke(templateSource_, args);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TemplateEvent) {
    using T = ZestLib::TemplateEvent;
    type.Base<engine::Behaviour>()
        .Field("sourceEventMethod", &T::sourceEventMethod)
        .Property("Item", &T::Item, &T::SetItem)
        .Property("TemplateSource", &T::TemplateSource, &T::SetTemplateSource)
        .Method("Invoke", &T::Invoke);
}
