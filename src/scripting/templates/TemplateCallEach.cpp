/*
 * Restarts the Block on each copy that the TemplateBinding on the same object makes or refreshes.
 * OnEnable subscribes to its two events, CallBlock loads the parameters and restarts, and
 * OnDisable unsubscribes. Instantiated is raised after the copy's receivers have the item, so the
 * block starts on a filled copy.
 */
#include "scripting/templates/TemplateCallEach.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplateBinding.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/values/ValueUtilities.h"

namespace ZestLib {

using engine::SceneObject;
using engine::reflect::Value;
using engine::reflect::ValueKind;

void TemplateCallEach::OnEnable() {
    TemplateBinding* binding = GetComponent<TemplateBinding>();
    // Kept so that OnDisable removes the listeners from the binding they were added to, if it
    // still exists.
    attachedBinding_ = binding;
    if (!binding) return;
    instantiated_ = binding->Instantiated.Add(this, [this](const Value& item, SceneObject* copy) { CallBlock(item, copy); });
    refreshed_ = binding->Refreshed.Add(this, [this](const Value& item, SceneObject* copy) { ItemRefresh(item, copy); });
}

void TemplateCallEach::OnDisable() {
    if (TemplateBinding* binding = attachedBinding_.Get()) {
        binding->Instantiated.Remove(instantiated_);
        binding->Refreshed.Remove(refreshed_);
    }
    attachedBinding_ = nullptr;
    instantiated_ = refreshed_ = {};
}

void TemplateCallEach::LoadParameters(Block* block, const ValueBase* from) {
    if (TupleValue* parameters = block->parameters.Get(); parameters && from)
        ValueUtilities::OverrideValues(parameters, from, parameters->Owner()->ChildCount() == 0);
}

void TemplateCallEach::ItemRefresh(const Value& item, SceneObject* instance) {
    if (callOnRefresh) CallBlock(item, instance);
}

void TemplateCallEach::CallBlock(const Value& item, SceneObject* instance) {
    Block* block = instance ? instance->GetComponent<Block>() : nullptr;
    if (!block) return;
    // An element that is no ValueBase leaves the parameters as they are, and the block restarts
    // all the same.
    if (item.Kind() == ValueKind::Object) LoadParameters(block, dynamic_cast<const ValueBase*>(item.AsObject()));
    block->Restart();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TemplateCallEach) {
    using T = ZestLib::TemplateCallEach;
    type.Base<engine::Behaviour>().Field("callOnRefresh", &T::callOnRefresh);
}
