// Part of IBindingConverter (IBindingConverter.h): the one-way default of ConvertToSource.
#include "scripting/bindings/IBindingConverter.h"

#include "engine/reflect/Errors.h"

namespace ZestLib {

engine::reflect::Value IBindingConverter::ConvertToSource(const engine::reflect::Value&) {
    throw engine::reflect::NotImplementedError("This converter only converts towards the target.");
}

} // namespace ZestLib
