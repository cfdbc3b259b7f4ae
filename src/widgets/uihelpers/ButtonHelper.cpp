/*
 * Overrides a button's state colours by writing one colour into all four slots, and restores them
 * from a record taken at start. Update settles the choice again each frame, so changes made
 * elsewhere to these four colours are overwritten.
 */
#include "widgets/uihelpers/ButtonHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

void ButtonHelper::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError(Owner()->Name() + ": A ButtonHelper is attached, but no Button is attached.", this);
        return;
    }
    // Set only once a button is found; until then the colour methods return without doing
    // anything, so unrecorded colours are never applied.
    button_.Reset(button);
    const engine::ColorBlock& colors = button->Colors();
    normal_ = colors.normalColor;
    highlighted_ = colors.highlightedColor;
    pressed_ = colors.pressedColor;
    disabled_ = colors.disabledColor;
}

void ButtonHelper::Update() {
    if (doHighlightState)
        SetToHighlightState();
    else
        SetToActualState();
}

void ButtonHelper::Apply(engine::Color c) {
    engine::Button* button = button_.Get();
    if (!button) return;
    // Working on a copy of the current block keeps its other settings as they are.
    engine::ColorBlock colors = button->Colors();
    colors.normalColor = colors.highlightedColor = colors.pressedColor = colors.disabledColor = c;
    // Setting the same block again would restart the button's fade every frame.
    if (!(colors == button->Colors())) button->SetColors(colors);
}

void ButtonHelper::SetToActualState() {
    engine::Button* button = button_.Get();
    if (!button) return;
    engine::ColorBlock colors = button->Colors();
    colors.normalColor = normal_;
    colors.highlightedColor = highlighted_;
    colors.pressedColor = pressed_;
    colors.disabledColor = disabled_;
    // Update comes here every frame while no highlight is wanted, so the block is written only
    // when it differs, as in Apply.
    if (!(colors == button->Colors())) button->SetColors(colors);
}

ZS_REFLECT(ButtonHelper) {
    using T = ButtonHelper;
    type.Base<engine::Behaviour>()
        .Field("doHighlightState", &T::doHighlightState)
        .Method("SetToHighlightState", &T::SetToHighlightState)
        .Method("SetToNormalState", &T::SetToNormalState)
        .Method("SetToPressedState", &T::SetToPressedState)
        .Method("SetToDisabledState", &T::SetToDisabledState)
        .Method("SetToActualState", &T::SetToActualState);
}
