// WindowMod: the button that switches between the window and full screen, its arrow turning as it goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SvgImage.h"

/// This is a desktop build, so the button shows whenever a scene asks for it.
class WindowMod : public engine::Behaviour {
public:
    static constexpr float kTurnSeconds = 0.1f;

    engine::Ref<engine::SvgImage> ArrowIcon;
    /// The mode the last press asked for.
    bool doFullScreen = false;

    void ShowWindowControlButton(bool isShow);
    /// Turns the arrow, then switches the mode once the turn ends.
    void HandleFrame();
    /// Full screen at the reference resolution of the canvas scaler above the button.
    void MaxFrame();
    void MiniFrame();

    void Awake() override;
    void Start() override { ShowWindowControlButton(false); }
};
