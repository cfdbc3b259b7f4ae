// AspectRatioHandler: on enable, lets a screen wider than the fitter's ratio match height, else width.
#pragma once

#include "engine/core/Component.h"

/// Works on the canvas scaler and the aspect-ratio fitter of its own object, either of which may be
/// missing. Wider: screen width over height (a real division) is above the fitter's ratio; never without a
/// fitter. The scaler matches height (1) when wider, else width (0); the fitter lets height control width
/// when wider, else width control height.
class AspectRatioHandler : public engine::Behaviour {
public:
    void AdjustScalers();

protected:
    void OnEnable() override { AdjustScalers(); }
};
