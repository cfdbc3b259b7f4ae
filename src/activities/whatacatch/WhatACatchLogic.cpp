/*
 * Picks a distractor word for a line by collecting the words on the lines before it and drawing
 * among the items that are left. It also names an animator parameter after the line's place among
 * its siblings. Both go by sibling order, so moving lines in the hierarchy changes the results.
 */
#include "activities/whatacatch/WhatACatchLogic.h"

#include "scripting/bindings/AnimatorParameters.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Empty when the item is no tuple or has no word; such an item counts as free unless an earlier
// line shows an empty text.
std::string WordOf(ZestLib::ValueBase* item) {
    auto* tuple = dynamic_cast<ZestLib::TupleValue*>(item);
    auto* word = tuple ? tuple->GetChild<ZestLib::StringValue>("targetWord") : nullptr;
    return word && word->value ? *word->value : std::string();
}

} // namespace

void WhatACatchLogic::RandomDistractor(ZestLib::TupleValue* distractor) {
    if (!distractor) return;
    const std::vector<ZestLib::ValueBase*> items = paramItems ? paramItems->Items() : std::vector<ZestLib::ValueBase*>{};
    if (items.empty()) {
        engine::Debug::LogError("WhatACatchLogic: there are no items to draw from", this);
        return;
    }
    std::vector<std::string> used;
    engine::SceneObject* line = distractor->Owner();
    // Later lines are not looked at, so lines need to be filled from the first on: the line at
    // index 2 avoids the words at 0 and 1.
    if (engine::SceneObject* parent = line->Parent()) {
        const int self = line->GetSiblingIndex();
        for (int i = 0; i < self; ++i)
            if (auto* text = parent->GetChild(i)->GetComponentInChildren<ZestLib::StringValue>(true); text && text->value)
                used.push_back(*text->value);
    }
    // Drawn among the free items at once: drawing until one is free never ends when none is.
    std::vector<ZestLib::ValueBase*> free;
    for (auto* item : items)
        if (std::find(used.begin(), used.end(), WordOf(item)) == used.end()) free.push_back(item);
    // Falling back to all items keeps the draw below from an empty range.
    if (free.empty()) {
        engine::Debug::LogWarning("WhatACatchLogic: every word is on an earlier line; the distractor may repeat one", this);
        free = items;
    }
    distractor->SetJson(free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]->Value());
}

// The line is two levels above the setter. Index 1 gives "center"; from index 3 on the name is
// left as it was.
void WhatACatchLogic::BindingFishHookAnimatorProperty(ZestLib::AnimationPropertySetter* animationPropertySetter) {
    if (!animationPropertySetter) return;
    engine::SceneObject* parent = animationPropertySetter->Owner()->Parent();
    engine::SceneObject* line = parent ? parent->Parent() : nullptr;
    if (!line) return;
    static constexpr std::array<const char*, 3> kNames{"left", "center", "right"};
    const int index = line->GetSiblingIndex();
    if (index >= 0 && index < static_cast<int>(kNames.size())) animationPropertySetter->propertyName = kNames[static_cast<std::size_t>(index)];
}

ZS_REFLECT(WhatACatchLogic) {
    using T = WhatACatchLogic;
    type.Base<engine::Behaviour>()
        .Field("paramItems", &T::paramItems)
        .Method("RandomDistractor", &T::RandomDistractor)
        .Method("BindingFishHookAnimatorProperty", &T::BindingFishHookAnimatorProperty);
}
