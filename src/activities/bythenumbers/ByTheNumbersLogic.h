// ByTheNumbersLogic: six numbers rise from below the screen to random spots, two at a time; the first
// three are the correct ones; the background changes between questions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Tessel::Tidbits {
class ColorHolder;
}

/// Each number under numberContain carries a TweenToTarget; the spots are the children of
/// targetPosition (at least six; with fewer, the numbers left over stay where they start).
class ByTheNumbersLogic : public engine::Behaviour {
public:
    static constexpr int kNumbers = 6;
    static constexpr int kCorrect = 3;
    static constexpr double kPairSeconds = 0.5;

    engine::SceneEvent<> allTweenComplete;
    engine::Ref<engine::Transform> numberContain;
    engine::Ref<engine::Transform> targetPosition;
    std::vector<engine::Ref<engine::SceneObject>> bgs;
    std::array<engine::Ref<engine::Transform>, kCorrect> theFirstThree{};
    std::array<int, kNumbers> randomArray{0, 1, 2, 3, 4, 5};

    /// Backgrounds do not repeat until every one has been shown.
    void ChangeShowBackground();
    void ShowNumbers();
    void HighLightAllCorrectNumber(Tessel::Tidbits::ColorHolder* color);
    /// Every order of randomArray equally likely.
    void ShuffleRandomArray();

    engine::SceneObject* ShownBackground() const { return shownBg_.Get(); }

private:
    engine::Routine RiseInPairs();

    engine::Ref<engine::SceneObject> shownBg_;
    std::vector<engine::Ref<engine::SceneObject>> usedBgs_;
    std::array<bool, kNumbers> hasSpot_{};
    engine::RoutineHandle rising_{};
};
