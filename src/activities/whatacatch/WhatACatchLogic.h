// WhatACatchLogic: word choices on fishing lines, each line's distractor a word no earlier line shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZestLib {
class AnimationPropertySetter;
class ListValue;
class TupleValue;
} // namespace ZestLib

class WhatACatchLogic : public engine::Behaviour {
public:
    /// Word tuples, each with a "targetWord" text.
    engine::Ref<ZestLib::ListValue> paramItems;

    /// Loads an item whose word is on no earlier sibling line (the first text value below each); when
    /// every word is taken, a warning and any item.
    void RandomDistractor(ZestLib::TupleValue* distractor);
    /// The hook's animator parameter by the line's place: "left", "center", "right".
    void BindingFishHookAnimatorProperty(ZestLib::AnimationPropertySetter* animationPropertySetter);
};
