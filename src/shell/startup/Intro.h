// Intro: the intro scene's settings when it wakes, and the way on to "Main".
#pragma once

#include "engine/core/Component.h"

class Intro : public engine::Behaviour {
public:
    /// Loads the scene "Main"; the scene calls it when the intro is over.
    void LoadLogin();

protected:
    /// The screen settings, then the audio session's playback category.
    void Awake() override;
};
