// RandomAChildToShow: each time it is enabled, shows one child of its object drawn at random and hides the rest.
#pragma once

#include "engine/core/Component.h"

class RandomAChildToShow : public engine::Behaviour {
protected:
    void OnEnable() override;
};
