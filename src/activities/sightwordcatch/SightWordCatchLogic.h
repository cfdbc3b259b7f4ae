// SightWordCatchLogic: the caterpillar Rudi eats the leaves of the correct words, one at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <deque>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace Tessel::Tidbits {
class TweenToTarget;
}

/// Rudi is the object of RudiAnim, which also carries the TweenToTarget that moves him. The scene calls
/// AddToLeafList with the leaf of each correct answer; the question is satisfied from the third one on.
class SightWordCatchLogic : public engine::Behaviour {
public:
    enum class RudiState { Idle = 0, FlyLeft = 1, FlyRight = 2, Chewing = 3 };
    static constexpr int kCorrectAnswersRequired = 3;
    static constexpr float kShrinkSeconds = 0.9f;
    static constexpr float kScaleSeconds = 0.2f;

    engine::Ref<engine::Animator> RudiAnim;
    engine::SceneEvent<> onQuestionSatisfied;
    engine::SceneEvent<> onEatingFinished;

    /// Counts the answer; up to the third its leaf is queued and eaten when Rudi is free.
    void AddToLeafList(engine::Transform* target);
    void ResetCounters();
    void LeafScaleToRudi(engine::Transform* TargetLeaf);
    /// Rudi flies to origin and then grows back to full size.
    void MoveRudiToCenter(engine::Transform* origin);
    void ScaleRudi(float alpha);

    RudiState State() const { return state_; }
    int CorrectCount() const { return correctCount_; }
    int LeavesEaten() const { return leavesEaten_; }

private:
    void EatNextLeaf();
    void SetState(RudiState state);
    Tessel::Tidbits::TweenToTarget* RudiTween() const;

    int correctCount_ = 0;
    int leavesEaten_ = 0;
    std::deque<engine::Ref<engine::Transform>> leaves_;
    RudiState state_ = RudiState::Idle;
};
