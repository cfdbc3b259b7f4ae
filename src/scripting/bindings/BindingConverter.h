// BindingConverter: the base of the converter components a binding passes its values through.
#pragma once

#include "engine/core/Component.h"
#include "scripting/bindings/IBindingConverter.h"

namespace ZestLib {

using engine::reflect::Value;

/// Base of the converter components: a behaviour, so a scene can switch one off.
class BindingConverter : public engine::Behaviour, public IBindingConverter {};

} // namespace ZestLib
