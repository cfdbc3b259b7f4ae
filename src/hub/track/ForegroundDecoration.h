// ForegroundDecoration: scenery scattered over a piece's ground, drawn by weight.
#pragma once

#include "hub/track/IFrequency.h"

#include "engine/core/Component.h"

namespace InfiniteMap {

class ForegroundDecoration : public engine::Behaviour, public IFrequency {
public:
    float frequency = 1;
    float Frequency() const override { return frequency; }
};

} // namespace InfiniteMap
