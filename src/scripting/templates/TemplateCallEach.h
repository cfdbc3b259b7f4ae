// TemplateCallEach: restarts the block of each copy a template binding makes or refreshes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/reflect/Value.h"

namespace engine {
class SceneObject;
}

namespace ZestLib {

class Block;
class TemplateBinding;
class ValueBase;

/// Restarts the block of each copy its binding makes (and, with callOnRefresh, of each copy it refreshes),
/// loading the block's parameters from the element when the element is a value.
class TemplateCallEach : public engine::Behaviour {
public:
    bool callOnRefresh = true;

    void CallBlock(const engine::reflect::Value& item, engine::SceneObject* instance);
    /// A parameter tuple without members yet takes every member of the source; a prepared one only its own.
    static void LoadParameters(Block* block, const ValueBase* from);
    void ItemRefresh(const engine::reflect::Value& item, engine::SceneObject* instance);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<TemplateBinding> attachedBinding_;
    engine::Connection instantiated_;
    engine::Connection refreshed_;
};

} // namespace ZestLib
