/*
 * Keeps a queue of leaves that Rudi eats one after another. AddToLeafList counts an answer, queues
 * its leaf and calls EatNextLeaf, which acts only when state_ is Idle; a flight then leads to
 * Chewing, a shrinking leaf and Idle again, and the end of that chain takes the next leaf or
 * raises onEatingFinished. Leaf flights and MoveRudiToCenter share the one TweenToTarget on Rudi's
 * object, so both replace its target and listeners.
 */
#include "activities/sightwordcatch/SightWordCatchLogic.h"

#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

using ZestLib::EventExtensions;

Tessel::Tidbits::TweenToTarget* SightWordCatchLogic::RudiTween() const {
    auto* rudi = RudiAnim.Get();
    return rudi ? rudi->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>() : nullptr;
}

// The enum's number goes to the animator, for example 2 for FlyRight, so renumbering the enum
// changes what the animator receives. state_ changes even without an animator.
void SightWordCatchLogic::SetState(RudiState state) {
    state_ = state;
    if (auto* animator = RudiAnim.Get()) animator->SetInteger("RudiState", static_cast<int>(state));
}

void SightWordCatchLogic::AddToLeafList(engine::Transform* target) {
    // The third answer raises the event and still queues its leaf; a fourth raises it again but
    // returns before the queue.
    ++correctCount_;
    if (correctCount_ >= kCorrectAnswersRequired) EventExtensions::SafeInvoke(onQuestionSatisfied);
    if (correctCount_ > kCorrectAnswersRequired) return;
    if (target) leaves_.emplace_back(target);
    EatNextLeaf();
}

void SightWordCatchLogic::EatNextLeaf() {
    if (state_ != RudiState::Idle) return;
    // A leaf destroyed while it waited is passed over.
    while (!leaves_.empty() && !leaves_.front()) leaves_.pop_front();
    if (leaves_.empty()) return;
    engine::Transform* leaf = leaves_.front().Get();
    leaves_.pop_front();
    auto* tween = RudiTween();
    if (!tween) {
        engine::Debug::LogError("SightWordCatchLogic: Rudi has no animator with a TweenToTarget", this);
        return;
    }
    const engine::Transform* rudi = tween->Owner()->GetTransform();
    SetState(leaf->Position().x < rudi->Position().x ? RudiState::FlyLeft : RudiState::FlyRight);
    tween->target = leaf;
    // The tween is reused, so a handler left from the last leaf would run again on this arrival
    // and count one leaf twice.
    tween->onTweenToEndCompleted.RemoveAllListeners();
    tween->onTweenToEndCompleted.AddListener(this, [this, leafRef = engine::Ref<engine::Transform>(leaf)] {
        SetState(RudiState::Chewing);
        const engine::Vector3 from = leafRef ? leafRef->LocalScale() : engine::Vector3{};
        // A value tween guarded by this component: Rudi ends his chewing even when the leaf is gone.
        engine::TweenRunner::Of(*GetWorld())
            .Value(0, 1, kShrinkSeconds,
                   [leafRef, from](float f) {
                       // Scales from the size at arrival: a leaf of scale 2 is at 1.5 when f is
                       // 0.25 and at 0 when f is 1.
                       if (auto* l = leafRef.Get()) l->SetLocalScale(from * (1 - f));
                   },
                   this)
            .OnComplete([this] {
                // Idle has to come before EatNextLeaf, which returns at once in any other state.
                SetState(RudiState::Idle);
                ++leavesEaten_;
                if (leavesEaten_ < kCorrectAnswersRequired) EatNextLeaf();
                else EventExtensions::SafeInvoke(onEatingFinished);
            });
    });
    tween->TweenToEndPoint();
}

void SightWordCatchLogic::LeafScaleToRudi(engine::Transform* TargetLeaf) {
    auto* tween = TargetLeaf ? TargetLeaf->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>() : nullptr;
    if (tween) tween->TweenToEndPoint();
    else engine::Debug::LogWarning("SightWordCatchLogic: the leaf has no TweenToTarget", this);
}

void SightWordCatchLogic::MoveRudiToCenter(engine::Transform* origin) {
    auto* tween = RudiTween();
    if (!tween || !origin) {
        engine::Debug::LogError("SightWordCatchLogic: Rudi's tween or the origin is missing", this);
        return;
    }
    // This also drops the handler of a leaf flight under way, which would leave state_ at flying
    // and the queue stopped; call it only when Rudi is idle.
    tween->onTweenToEndCompleted.RemoveAllListeners();
    tween->onTweenToEndCompleted.AddListener(this, [this] { ScaleRudi(1); });
    tween->target = origin;
    tween->TweenToEndPoint();
}

void SightWordCatchLogic::ScaleRudi(float alpha) {
    if (auto* rudi = RudiAnim.Get())
        engine::TweenRunner::Of(*GetWorld()).Scale(rudi->Owner(), {alpha, alpha, alpha}, kScaleSeconds);
}

// The queue and state_ stay as they are, so a leaf finished after the reset counts toward the new
// total.
void SightWordCatchLogic::ResetCounters() {
    correctCount_ = 0;
    leavesEaten_ = 0;
}

ZS_REFLECT(SightWordCatchLogic::RudiState) {
    using S = SightWordCatchLogic::RudiState;
    type.Enum("Idle", S::Idle).Enum("FlyLeft", S::FlyLeft).Enum("FlyRight", S::FlyRight).Enum("Chewing", S::Chewing);
}

ZS_REFLECT(SightWordCatchLogic) {
    using T = SightWordCatchLogic;
    type.Base<engine::Behaviour>()
        .Field("RudiAnim", &T::RudiAnim)
        .Field("onQuestionSatisfied", &T::onQuestionSatisfied)
        .Field("onEatingFinished", &T::onEatingFinished)
        .Property("State", &T::State)
        .Property("CorrectCount", &T::CorrectCount)
        .Property("LeavesEaten", &T::LeavesEaten)
        .Method("AddToLeafList", &T::AddToLeafList)
        .Method("ResetCounters", &T::ResetCounters)
        .Method("LeafScaleToRudi", &T::LeafScaleToRudi)
        .Method("MoveRudiToCenter", &T::MoveRudiToCenter)
        .Method("ScaleRudi", &T::ScaleRudi);
}
