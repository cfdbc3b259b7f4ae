// CenterLetterInBox: nudges a single tall or low letter so it sits in the middle of its box.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class CenterLetterInBox : public engine::Behaviour {
public:
    float offsetDown = 0;
    float offsetUp = 0;
    /// The font size for "j", which is both tall and low.
    std::int32_t letterJSize = 0;

    /// Shifts from the current position, so each call shifts again.
    void RefreshCenter();
};
