// PassCodeHandler and SetPassPhaseHandler: the three-picture pass code, its display and its picture buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class Graphic;
}

namespace ZestLib {

/// Each part is 1-based (1: the first picture of its phase) or -1 while unset. The display runs over
/// the length of phase1Objects: object k shows while part 1 is k + 1, every phase-2 image takes the
/// colour chosen in part 2 (defaultColor while unset), image k of phase 3 is enabled while part 3 is k + 1.
class PassCodeHandler : public engine::Behaviour {
public:
    static constexpr int CodeLength = 3;
    static constexpr int Unset = -1;

    std::vector<engine::Ref<engine::SceneObject>> phase1Objects;
    std::vector<engine::Ref<engine::Graphic>> phase2Images;
    std::vector<engine::Color> phase2Colors;
    std::vector<engine::Ref<engine::Graphic>> phase3Images;
    engine::Color defaultColor{1, 1, 1, 1};

    /// Three unset parts, redrawn.
    void ResetValue();
    /// phase is 0, 1 or 2; another phase is logged and ignored.
    void SetPhaseValue(int phase, int value);
    const std::vector<int>& Value() const { return value_; }
    void SetValue(std::vector<int> value);
    /// The parts' decimal texts with nothing between: (2, 5, 1) gives "251", an unset part "-1".
    std::string ValueAsText() const;

private:
    void Redraw();
    std::vector<int> value_;
};

/// One picture button of a phase.
class SetPassPhaseHandler : public engine::Behaviour {
public:
    engine::Ref<PassCodeHandler> handler;
    int phase = 0;
    engine::SceneEvent<> phaseSet;

    void SetPhaseValue(int value);
};

} // namespace ZestLib
