// CustomScreenBorder: a screen border of its own that the AccelerometerMovement beside it uses on request.
#pragma once

#include "behaviours/movement/AccelerometerMovement.h"

#include "foundation/helpers/ScreenBorder.h"

#include "engine/core/Component.h"

class CustomScreenBorder : public engine::Behaviour {
public:
    ZestLib::ScreenBorder customScreenBorder;

    /// The movement reads this record itself from now on, so later changes to it hold too.
    void ChangeScreenBorder();

protected:
    void Start() override;

private:
    engine::Ref<AccelerometerMovement> currentAcMove_;
};
