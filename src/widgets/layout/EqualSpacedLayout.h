// EqualSpacedLayout: children one after another by their letter cells and a padding, aligned to the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace ZestLib {

class EqualSpacedLayout : public engine::Behaviour {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    bool synchronize = true;
    /// Added after each child but the last.
    engine::Vector3 padding;
    Alignment childAlignment = Alignment::Center;
    Alignment childVerticalAlignment = Alignment::Center;

    /// Children without a letter cell count as zero size.
    void Layout();

    void Update() override {
        if (synchronize) Layout();
    }
};

} // namespace ZestLib
