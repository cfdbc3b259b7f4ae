/*
 * Sets up one question's numbers and picks its background. ShowNumbers puts the numbers below the
 * screen, gives each a spot of its own as its tween's target and starts a routine; the routine
 * sends them up in shuffled pairs and then reports through allTweenComplete. ShowNumbers also
 * notes the first three children, which HighLightAllCorrectNumber colours later, so it has to run
 * first. Backgrounds are drawn separately, from those not yet used.
 */
#include "activities/bythenumbers/ByTheNumbersLogic.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <string>

using ZestLib::EventExtensions;

namespace {

const engine::Vector3 kBelowTheScreen{0, -8, 0};

Tessel::Tidbits::TweenToTarget* TweenOf(const engine::Transform* number) {
    return number ? number->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>() : nullptr;
}

} // namespace

void ByTheNumbersLogic::ChangeShowBackground() {
    std::vector<engine::SceneObject*> unused;
    for (auto& bg : bgs) {
        auto* b = bg.Get();
        if (b && std::none_of(usedBgs_.begin(), usedBgs_.end(), [b](const auto& u) { return u.Get() == b; })) unused.push_back(b);
    }
    // All have been used, so a new round begins with the full list, the one now on screen
    // included.
    if (unused.empty()) {
        usedBgs_.clear();
        for (auto& bg : bgs)
            if (auto* b = bg.Get()) unused.push_back(b);
    }
    if (unused.empty()) {
        engine::Debug::LogError("ByTheNumbersLogic: there are no backgrounds", this);
        return;
    }
    auto* drawn = unused[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unused.size())))];
    usedBgs_.emplace_back(drawn);
    // Hidden before the drawn one is shown: at the start of a new round both can be the same
    // object, which must end up active.
    if (auto* shown = shownBg_.Get()) shown->SetActive(false);
    drawn->SetActive(true);
    shownBg_ = drawn;
}

void ByTheNumbersLogic::ShowNumbers() {
    auto* numbers = numberContain.Get();
    auto* targets = targetPosition.Get();
    if (!numbers || !targets) {
        engine::Debug::LogError("ByTheNumbersLogic: numberContain or targetPosition is not set", this);
        return;
    }
    std::vector<engine::Transform*> spots;
    for (int i = 0; i < targets->ChildCount(); ++i) spots.push_back(targets->GetChild(i));
    const int count = std::min(numbers->ChildCount(), kNumbers);
    if (count < kNumbers || static_cast<int>(spots.size()) < count)
        engine::Debug::LogError("ByTheNumbersLogic: " + std::to_string(numbers->ChildCount()) + " numbers and " + std::to_string(spots.size()) +
                                    " spots where six of each are needed; the numbers without a spot stay where they start",
                                this);
    // Clears what an earlier call left, so that a number without a spot this time is not sent to
    // its old one.
    hasSpot_.fill(false);
    theFirstThree.fill({});
    for (int i = 0; i < count; ++i) {
        auto* number = numbers->GetChild(i);
        if (i < kCorrect) theFirstThree[static_cast<std::size_t>(i)] = number;
        if (spots.empty()) continue;
        number->SetPosition(kBelowTheScreen);
        // [0, count − 2]: the last spot of the list only when it is the only one left.
        const int pick = engine::Random::Range(0, static_cast<int>(spots.size()) - 1);
        if (auto* tween = TweenOf(number)) tween->target = spots[static_cast<std::size_t>(pick)];
        // A spot that is taken leaves the list, so no two numbers share one.
        spots.erase(spots.begin() + pick);
        hasSpot_[static_cast<std::size_t>(i)] = true;
    }
    // A run still in progress is stopped, or both would start tweens and allTweenComplete would
    // fire twice.
    if (rising_) StopRoutine(rising_);
    rising_ = StartRoutine(RiseInPairs());
}

// Each place k swaps with a random place from 0 to k, itself included, as the upper bound is
// exclusive. The choices multiply to 1 · 2 · 3 · 4 · 5 · 6 = 720, one for each order, whatever
// order the array had before.
void ByTheNumbersLogic::ShuffleRandomArray() {
    for (int k = 0; k < kNumbers; ++k)
        std::swap(randomArray[static_cast<std::size_t>(k)], randomArray[static_cast<std::size_t>(engine::Random::Range(0, k + 1))]);
}

// Takes places 0 and 1 of the shuffled array, then 2 and 3, then 4 and 5. The wait also follows
// the last pair, so the event comes after three waits, 1.5 seconds in all; it goes by this time
// and does not ask the tweens whether they have arrived.
engine::Routine ByTheNumbersLogic::RiseInPairs() {
    ShuffleRandomArray();
    for (int pair = 0; pair < kNumbers / 2; ++pair) {
        for (int k = 2 * pair; k < 2 * pair + 2; ++k) {
            const int index = randomArray[static_cast<std::size_t>(k)];
            // Looked up again for each number, because the scene can change during the waits.
            auto* numbers = numberContain.Get();
            auto* number = numbers && index < numbers->ChildCount() ? numbers->GetChild(index) : nullptr;
            if (auto* tween = TweenOf(number); tween && hasSpot_[static_cast<std::size_t>(index)]) tween->TweenToEndPoint();
        }
        co_await engine::WaitForSeconds{kPairSeconds};
    }
    // Cleared before the event: a listener may call ShowNumbers, which would otherwise try to stop
    // this routine while it is still running.
    rising_ = {};
    EventExtensions::SafeInvoke(allTweenComplete);
}

void ByTheNumbersLogic::HighLightAllCorrectNumber(Tessel::Tidbits::ColorHolder* color) {
    for (auto& number : theFirstThree)
        if (auto* n = number.Get())
            if (auto* setter = n->Owner()->GetComponentInChildren<Tessel::Tidbits::ColorSetter>(true)) setter->SetColor(color);
}

ZS_REFLECT(ByTheNumbersLogic) {
    using T = ByTheNumbersLogic;
    type.Base<engine::Behaviour>()
        .Field("allTweenComplete", &T::allTweenComplete)
        .Field("numberContain", &T::numberContain)
        .Field("targetPosition", &T::targetPosition)
        .Field("bgs", &T::bgs)
        .Property("ShownBackground", &T::ShownBackground)
        .Method("ChangeShowBackground", &T::ChangeShowBackground)
        .Method("ShowNumbers", &T::ShowNumbers)
        .Method("HighLightAllCorrectNumber", &T::HighLightAllCorrectNumber);
}
