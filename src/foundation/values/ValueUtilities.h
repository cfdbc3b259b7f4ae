// ValueUtilities: one value tree loaded from another's JSON form; the same for two blocks' parameters.
#pragma once

#include "foundation/values/ValueBase.h"

namespace ZestLib {

struct ValueUtilities {
    /// targetValue.Load(sourceValue.Save(), addNonExisting) when both are there; otherwise nothing.
    static void OverrideValues(ValueBase* targetValue, const ValueBase* sourceValue, bool addNonExisting) {
        if (targetValue && sourceValue) targetValue->Load(sourceValue->Save(), addNonExisting);
    }
    /// The same for two blocks' `parameters` values (any type with a `parameters` handle to a value).
    template <class Block>
    static void OverrideParams(Block* targetBlock, const Block* sourceBlock, bool addNonExisting) {
        if (targetBlock && sourceBlock) OverrideValues(targetBlock->parameters.Get(), sourceBlock->parameters.Get(), addNonExisting);
    }
};

} // namespace ZestLib
