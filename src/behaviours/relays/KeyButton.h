// KeyButton: a key that clicks the button on this object while the object is on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"

class KeyButton : public engine::Behaviour {
public:
    engine::KeyCode key = engine::KeyCode::None;

    engine::Button* Button() const { return button_.Get(); }
    void Awake() override;
    /// On the key's release the click is raised directly, without the button's interactable test. On
    /// screen: strictly inside the screen, as the main camera shows it (an overlay canvas shows it as it is).
    void Update() override;

private:
    bool OnScreen() const;
    engine::Ref<engine::Button> button_;
};
