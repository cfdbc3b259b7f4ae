// ButtonHelper: shows a button in one of its own state colours whatever state it is in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
}

/// Records the button's normal, highlighted, pressed and disabled colours when it starts. Every frame it
/// applies the highlighted colour while `doHighlightState` is set, else the button's own colours, so a
/// state set by SetToNormalState, SetToPressedState or SetToDisabledState lasts until the next frame.
/// Applying a colour makes it all four state colours; the selected colour, multiplier and fade time stay.
/// Without a button on its object it logs that once and does nothing.
class ButtonHelper : public engine::Behaviour {
public:
    bool doHighlightState = false;

    void SetToHighlightState() { Apply(highlighted_); }
    void SetToNormalState() { Apply(normal_); }
    void SetToPressedState() { Apply(pressed_); }
    void SetToDisabledState() { Apply(disabled_); }
    /// The four recorded colours again.
    void SetToActualState();

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(engine::Color c);

    engine::Ref<engine::Button> button_;
    engine::Color normal_, highlighted_, pressed_, disabled_;
};
