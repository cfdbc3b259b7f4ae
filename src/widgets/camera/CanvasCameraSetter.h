// CanvasCameraSetter: keeps its canvas drawn before whichever camera is the main one.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

class CanvasCameraSetter : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> canvas_;
};
