// RazedovedaviHint: the sticker book's tutorial; it asks for a noun, then a colour, then a size, by the
// marks on the current sticker.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

class ColorFlag;
class NounFlag;
class SizeFlag;

class RazedovedaviHint : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Selection;
    engine::SceneEvent<> HintNoun;
    engine::SceneEvent<> HintColor;
    engine::SceneEvent<> HintSize;
    engine::SceneEvent<> OnAllComplete;
    bool completedTutorial = false;
    engine::Ref<NounFlag> hasDoneNoun;
    engine::Ref<ColorFlag> hasDoneColor;
    engine::Ref<SizeFlag> hasDoneSize;

    void Select(engine::SceneObject* sticker) { Selection = sticker; }
    /// Raises the hint for the first kind of command the sticker lacks, or OnAllComplete (and from then
    /// on only that). A flag the sticker does not carry counts as not set.
    void CheckFlags();
    /// The tutorial begins again; flags never remembered are left alone.
    void Restart();
};
