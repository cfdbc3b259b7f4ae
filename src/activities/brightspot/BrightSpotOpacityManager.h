// BrightSpotOpacityManager: lowers an overlay sprite's opacity step by step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class BrightSpotOpacityManager : public engine::Behaviour {
public:
    int count = 0;
    /// Alpha removed over all the steps.
    float incrementalIntensity = 0;
    /// Alpha after the last step.
    float endingIntensity = 0;

    /// One step: incrementalIntensity / count less alpha, or endingIntensity from the count-th step on.
    void DecreaseOpacity();
    /// The sprite's alpha; its colour stays.
    void SetTransparency(float targetTransparency);
    int Step() const { return step_; }

    void Awake() override;

private:
    engine::Ref<engine::SpriteRenderer> renderer_;
    int step_ = 0;
};
