/*
 * Keeps the stored honey and the honey shown by the cells in step. Received honey is stored at
 * once, and a drop then flies to the meter; its landing starts a chain of tweens that fills one
 * cell after another. Amount() is the target and filledAmount is what the cells last reached.
 * Update closes a gap between the two, but waits while a fill runs or tweenCount is above 0, so
 * that the meter does not run ahead of the drop.
 */
#include "hub/hive/HoneyCombManager.h"

#include "behaviours/tweens/TweenToPoint.h"
#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;
using Tessel::Tidbits::TweenToPoint;
using ZestLib::EventExtensions;

// Creates the artifact and subscribes to its reads on the first call, so use this accessor rather
// than honeyAmount_ where the artifact may not exist yet. HoneyArtifactID must stay a parseable
// GUID, since the parse result is dereferenced directly.
ZestLib::ArtifactValue<float>& HoneyCombManager::HoneyAmount() {
    if (!honeyAmount_) {
        honeyAmount_ =
            std::make_unique<ZestLib::ArtifactValue<float>>(*ZestLib::GuidUtility::TryParse(HoneyArtifactID));
        dataReceived_ = honeyAmount_->AddOnDataReceived([this] { DataReceived(); });
    }
    return *honeyAmount_;
}

// Adds the held honey to the value just read: 2.5 read and 0.5 held give 3. The held part is
// cleared first, or Amount() would count it twice once the sum is stored.
void HoneyCombManager::DataReceived() {
    if (heldHoney_ == 0) return;
    const float held = heldHoney_;
    heldHoney_ = 0;
    SetAmount(honeyAmount_->Value() + held);
}

float HoneyCombManager::Amount() {
    return std::clamp(HoneyAmount().Value() + heldHoney_, 0.0f, static_cast<float>(CellCount()));
}

// Until the read is done, only the difference from the artifact's present value is held. It
// replaces the earlier one, as callers pass a full amount: two gifts of 0.25 over a value of 0
// hold 0.25, then 0.5.
void HoneyCombManager::SetAmount(float amount) {
    if (honeyCombs.empty()) return;
    const float clamped = std::clamp(amount, 0.0f, static_cast<float>(CellCount()));
    auto& honey = HoneyAmount();
    if (honey.IsDataReceieved())
        honey.SetValue(clamped);
    else
        heldHoney_ = clamped - honey.Value();
}

// The tolerance grows with the number of cells, because sums of fractions may miss the whole
// number slightly. Without cells both sides are 0 and the result is true.
bool HoneyCombManager::IsFull() {
    const float cells = static_cast<float>(CellCount());
    return std::fabs(Amount() - cells) <= 1e-5f * std::max(1.0f, cells);
}

void HoneyCombManager::FullHoneyComb() {
    SetAmount(static_cast<float>(CellCount()));
}

// Stores before it animates, so the honey counts even if no drop can be made.
void HoneyCombManager::ReceiveHoneyComb(engine::Transform* startingLocation, float amount,
                                        std::function<void()> completeAction) {
    SetAmount(Amount() + amount);
    OnHoneyCombAdded.Raise(amount);
    SpawnDrop(startingLocation, std::move(completeAction));
}

void HoneyCombManager::SpawnDrop(engine::Transform* startingLocation, std::function<void()> completeAction) {
    // Captures completeAction by reference, so it may be used only inside this call and before the
    // action is moved into the listener.
    auto complete = [&completeAction] {
        if (completeAction) completeAction();
    };
    engine::RectTransform* canvasParent = honeycombCanvasParent.Get();
    if (!canvasParent) return complete();
    engine::SceneObject* drop =
        engine::scene::InstantiateTemplate(*GetWorld(), HoneyTweenResource, canvasParent->Owner());
    TweenToPoint* tween = drop ? drop->GetComponentInChildren<TweenToPoint>(true) : nullptr;
    if (!tween) {
        // Without its flight the reward must still reach whoever waits for it.
        engine::Debug::LogError(
            "The honey drop \"" + std::string(HoneyTweenResource) +
                "\" is missing or holds no TweenToPoint, so the honey is sent without it.",
            this);
        if (drop) GetWorld()->Destroy(drop);
        return complete();
    }

    engine::Transform* from = startingLocation ? startingLocation : canvasParent;
    if (from->AsRect()) {
        // A UI element's world position is already in the canvas space the drop flies in.
        tween->moveLocal = false;
        tween->startPoint = from->Position();
    } else {
        tween->SetStartPoint(from);
    }
    tween->startScale = Vector3(1, 1, 1);
    tween->JumpToStart();
    // Without a last cell the drop heads for the manager's own object.
    engine::Image* lastCell = honeyCombs.empty() ? nullptr : honeyCombs.back().Get();
    tween->SetEndPoint(lastCell ? lastCell->Owner()->GetTransform() : Owner()->GetTransform());
    tween->endScale = Vector3(0, 0, 0);
    // Holds Update back during the flight; FillCompleted takes the count down again.
    ++tweenCount;
    // Landing starts the fill, and completeAction does not wait for the cells to finish. That
    // action is added without an owner, so it must guard against its target being gone, as
    // HoneyCombSource does with a Ref.
    tween->onTweenToEndCompleted.AddListener(this, [this] { FillMeterToCurrentHoneyAmount(); });
    if (completeAction) tween->onTweenToEndCompleted.AddListener(std::move(completeAction));
}

void HoneyCombManager::FillMeterToCurrentHoneyAmount() {
    if (honeyCombs.empty()) {
        engine::Debug::LogError("Honey Combs were null, so can't fill the meter.", this);
        return;
    }
    const float v = Amount();
    // Nothing to animate, yet the end still has to be reported so that tweenCount drops and
    // onFillCompleted is raised. Started fills are numbered from 1, so 0 stands for none of them.
    if (filledAmount == v) return FillCompleted(0);

    // A full meter would give an index one past the end: with 6 cells, 6.0 floors to 6 and is
    // clamped to 5.
    const int last = std::clamp(static_cast<int>(std::floor(v)), 0, CellCount() - 1);
    const std::uint64_t sequence = ++fillSequence_;
    auto& runner = engine::TweenRunner::Of(*GetWorld());
    engine::TweenHandle previous;
    // From 1.25 to 2.5 this visits cells 1 and 2: cell 1 goes from 0.25 to 1 in 0.75 seconds, then
    // cell 2 from 0 to 0.5 in 0.5 seconds.
    for (int i = std::max(0, static_cast<int>(std::floor(filledAmount))); i <= last; ++i) {
        engine::Image* cell = honeyCombs[static_cast<std::size_t>(i)].Get();
        if (!cell) continue;
        const float from = cell->FillAmount();
        const float to = std::min(1.0f, v - static_cast<float>(i));
        engine::Ref<engine::Image> ref(cell);
        engine::TweenHandle step = runner.Value(
            from, to, std::max(0.0f, to - from),
            [ref](float fill) {
                if (engine::Image* c = ref.Get()) c->SetFillAmount(fill);
            },
            cell);
        step.SetEase(i == last ? engine::TweenEase::BackOut : engine::TweenEase::Linear);
        // The first step has no running predecessor and starts the chain; later ones are queued
        // behind it. `previous` therefore ends as the last step, whose completion ends the fill.
        previous = previous.IsRunning() ? runner.Then(previous, step) : step;
    }
    if (!previous.IsRunning()) return FillCompleted(0);
    engine::Ref<HoneyCombManager> self(this);
    previous.OnComplete([self, sequence] {
        if (HoneyCombManager* manager = self.Get()) manager->FillCompleted(sequence);
    });
    fillTween = previous;
}

void HoneyCombManager::FillCompleted(std::uint64_t sequence) {
    // An earlier fill ending must not clear the handle of the one that replaced it.
    if (sequence == fillSequence_) fillTween = {};
    // Fills started by Update add nothing to the count, hence the floor at 0.
    tweenCount = std::max(0, tweenCount - 1);
    filledAmount = Amount();
    EventExtensions::SafeInvoke(onFillCompleted);
}

void HoneyCombManager::ResetFillAmount() {
    for (auto& cell : honeyCombs)
        if (engine::Image* image = cell.Get()) image->SetFillAmount(0);
    filledAmount = 0;
}

void HoneyCombManager::Update() {
    if (honeyCombs.empty() || fillTween.IsRunning() || tweenCount > 0) return;
    const float v = Amount();
    if (filledAmount == v) return;
    // Fills only run upwards, so a lowered value empties the meter first: from 4 to 1.5 the cells
    // restart at 0 and refill to 1.5.
    if (filledAmount > v) ResetFillAmount();
    FillMeterToCurrentHoneyAmount();
}

void HoneyCombManager::OnDestroy() {
    // The callback captures this manager, so it is removed before the artifact is released.
    if (honeyAmount_) honeyAmount_->RemoveOnDataReceived(dataReceived_);
    honeyAmount_.reset();
}

// Amount is registered with its setter, so writes through reflection are clamped too.
ZS_REFLECT(HoneyCombManager) {
    using T = HoneyCombManager;
    type.Base<engine::Behaviour>()
        .Field("honeyCombs", &T::honeyCombs)
        .Field("honeycombCanvasParent", &T::honeycombCanvasParent)
        .Field("onFillCompleted", &T::onFillCompleted)
        .Field("filledAmount", &T::filledAmount)
        .Field("tweenCount", &T::tweenCount)
        .Property("Amount", &T::Amount, &T::SetAmount)
        .Property("IsFull", &T::IsFull)
        .Method("FullHoneyComb", &T::FullHoneyComb)
        .Method("FillMeterToCurrentHoneyAmount", &T::FillMeterToCurrentHoneyAmount)
        .Method("ResetFillAmount", &T::ResetFillAmount);
}
