/*
 * Each check looks at the marks on the selected sticker in a fixed order, noun, colour, size, and
 * raises the event for the first one not set. Once all three are set, completedTutorial latches
 * and later checks raise only OnAllComplete, whatever is selected, until Restart.
 */
#include "activities/razedovedavi/RazedovedaviHint.h"

#include "activities/razedovedavi/VoiceCommandFlagBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace {

bool IsSet(const VoiceCommandFlagBase* flag) { return flag && flag->isSet(); }

} // namespace

void RazedovedaviHint::CheckFlags() {
    if (completedTutorial) {
        OnAllComplete.Invoke();
        return;
    }
    engine::SceneObject* sticker = Selection.Get();
    // Destruction is deferred, so a removed sticker can still be referenced here; it counts as no
    // selection.
    if (sticker && sticker->IsDestroying()) sticker = nullptr;
    if (sticker) {
        hasDoneNoun = sticker->GetComponentInChildren<NounFlag>(true);
        hasDoneColor = sticker->GetComponentInChildren<ColorFlag>(true);
        hasDoneSize = sticker->GetComponentInChildren<SizeFlag>(true);
    }
    // Without a sticker the remembered flags are not read; they may still belong to an earlier
    // one.
    if (!sticker || !IsSet(hasDoneNoun.Get()))
        HintNoun.Invoke();
    else if (!IsSet(hasDoneColor.Get()))
        HintColor.Invoke();
    else if (!IsSet(hasDoneSize.Get()))
        HintSize.Invoke();
    else {
        completedTutorial = true;
        OnAllComplete.Invoke();
    }
}

// Clears the marks last found by CheckFlags; a sticker selected since then keeps its own until it
// is checked.
void RazedovedaviHint::Restart() {
    completedTutorial = false;
    for (VoiceCommandFlagBase* flag : {static_cast<VoiceCommandFlagBase*>(hasDoneNoun.Get()),
                                       static_cast<VoiceCommandFlagBase*>(hasDoneColor.Get()),
                                       static_cast<VoiceCommandFlagBase*>(hasDoneSize.Get())})
        if (flag) flag->ClearMet();
}

ZS_REFLECT(RazedovedaviHint) {
    using T = RazedovedaviHint;
    type.Base<engine::Behaviour>()
        .Field("Selection", &T::Selection)
        .Field("HintNoun", &T::HintNoun)
        .Field("HintColor", &T::HintColor)
        .Field("HintSize", &T::HintSize)
        .Field("OnAllComplete", &T::OnAllComplete)
        .Field("completedTutorial", &T::completedTutorial)
        .Field("hasDoneNoun", &T::hasDoneNoun)
        .Field("hasDoneColor", &T::hasDoneColor)
        .Field("hasDoneSize", &T::hasDoneSize)
        .Method("Select", &T::Select)
        .Method("CheckFlags", &T::CheckFlags)
        .Method("Restart", &T::Restart);
}
