/*
 * Turns a template into items that sit in a row of places, and lends one of them to a focus spot.
 * The index of an item in the held list alone picks its place, so the list must be updated before
 * a move is asked for. A spawn takes two steps, the copy at once and the holding a frame later.
 * Choosing also takes two: PickAndFocusItem switches on colliders and hints, and ItemSelected
 * undoes both before it moves anything. The focused item stays in the held list, which is how it
 * finds its way back.
 */
#include "widgets/holder/ItemHolderLogic.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/SceneObjectExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <limits>

namespace {

// Used for both the scale and the move tween, so an item reaches its size and its position
// together.
constexpr float kMoveSeconds = 1;

// The box around every renderer on the item and below it, centred at the item's own z with depth 1;
// nothing when the item draws nothing.
bool ItemBounds(const engine::SceneObject& item, engine::Bounds& out) {
    std::vector<engine::Renderer*> renderers;
    item.GetComponentsInChildren(renderers);
    if (renderers.empty()) return false;
    // Starting from an inside-out box lets the first renderer replace both corners without a
    // special case.
    constexpr float inf = std::numeric_limits<float>::infinity();
    engine::Vector2 lo{inf, inf}, hi{-inf, -inf};
    for (const engine::Renderer* r : renderers) {
        const engine::Bounds b = r->WorldBounds();
        lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y)};
        hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y)};
    }
    // With the box centred on the item's z, the offset from box centre to position has no z part,
    // and a fitted item ends at the z of its place.
    const float z = item.GetTransform()->Position().z;
    out = engine::Bounds::FromMinMax({lo.x, lo.y, z - 0.5f}, {hi.x, hi.y, z + 0.5f});
    return true;
}

} // namespace

// Children without a collider add no entry: with colliders on the first and third child only,
// those become places 0 and 1. The flag is set before the parent is looked at, so a parent
// assigned or children added after the first call are not picked up.
const std::vector<engine::Ref<engine::Collider2D>>& ItemHolderLogic::HoldingPlaces() {
    if (placesRead_) return places_;
    placesRead_ = true;
    if (const engine::Transform* parent = holdingLocations.Get()) {
        for (const auto& child : parent->Owner()->Children())
            if (auto* place = child->GetComponent<engine::Collider2D>()) places_.emplace_back(place);
    }
    return places_;
}

void ItemHolderLogic::SetPlacesEnabled(bool enabled) {
    for (const auto& place : HoldingPlaces())
        if (engine::Collider2D* c = place.Get()) c->SetEnabled(enabled);
}

void ItemHolderLogic::SpawnAndHold() {
    // Brings back the places that PickAndFocusItem switched off, even if there turns out to be no
    // template.
    SetPlacesEnabled(true);
    const engine::SceneObject* original = itemTemplate.Get();
    if (!original) {
        engine::Debug::LogError("ItemHolder has no itemTemplate to spawn", this);
        return;
    }
    engine::Transform* parent = heldItemsParent.Get();
    engine::SceneObject* item = engine::Instantiate(original, parent ? parent->Owner() : Owner());
    StartRoutine(HoldNextFrame(item));
}

// Takes the Ref by value so that the routine owns its copy across the wait and can ask again
// whether the item still exists.
engine::Routine ItemHolderLogic::HoldNextFrame(engine::Ref<engine::SceneObject> held) {
    co_await engine::NextFrame{};
    engine::SceneObject* item = held.Get();
    if (!item || item->IsDestroying()) co_return; // gone before it was held
    if (auto* collider = item->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    // Appended before the count is compared, so a list longer than the places means that this very
    // item caused the overflow.
    _heldObjects.push_back(held);
    const std::size_t places = HoldingPlaces().size();
    if (places == 0) {
        engine::Debug::LogError("ItemHolder needs at least 1 holding location to function", this);
        co_return;
    }
    // The tween may finish after the holder is gone, so the callback keeps a Ref and looks the
    // holder up when it runs instead of capturing the bare pointer.
    auto placed = [self = engine::Ref<ItemHolderLogic>(this)] {
        if (ItemHolderLogic* holder = self.Get()) ZestLib::EventExtensions::SafeInvoke(holder->newItemPlaced);
    };
    // With 3 places holding A, B and C, adding D makes 4: A is destroyed, then B, C and D go to
    // places 0, 1 and 2. The erase comes before the moves because each move reads the item's new
    // index.
    if (_heldObjects.size() > places) {
        engine::SceneObject* oldest = _heldObjects.front().Get();
        _heldObjects.erase(_heldObjects.begin());
        if (oldest) ZestLib::SceneObjectExtensions::SmartDestroy(oldest);
        for (std::size_t i = 0; i < _heldObjects.size(); ++i) {
            // Only the last entry, the new item, carries the callback, so one spawn raises
            // newItemPlaced at most once.
            if (engine::SceneObject* shifted = _heldObjects[i].Get())
                MoveToHoldingPlace(shifted, i + 1 == _heldObjects.size() ? std::function<void()>(placed) : nullptr);
        }
    } else {
        MoveToHoldingPlace(item, placed);
    }
}

void ItemHolderLogic::MoveToHoldingPlace(engine::SceneObject* item, std::function<void()> arrived) {
    const auto held = std::find_if(_heldObjects.begin(), _heldObjects.end(), [&](const auto& r) { return r.Get() == item; });
    const auto& places = HoldingPlaces();
    const auto index = static_cast<std::size_t>(held - _heldObjects.begin());
    // The range check stands before the element access, since an item can be held without a place
    // when there are fewer places than items.
    if (held == _heldObjects.end() || index >= places.size() || !places[index].Get()) {
        engine::Debug::Log("ItemHolder: " + item->Name() + " holds no place any more; it stays where it is.", this);
        return;
    }
    const engine::Bounds place = places[index].Get()->GetBounds();
    engine::Transform* t = item->GetTransform();
    const engine::Vector3 position = t->Position();
    engine::Bounds box;
    float ratio = 1;
    engine::Vector3 target = place.center;
    // An item that draws nothing keeps its size and is centred by its own position.
    if (ItemBounds(*item, box) && box.Size().x > 0 && box.Size().y > 0) {
        // The smaller ratio fits both directions without distortion: a 4 by 4 box in a 2 by 3
        // place gives min(0.5, 0.75) = 0.5, so it ends 2 by 2.
        ratio = std::min(place.Size().x / box.Size().x, place.Size().y / box.Size().y);
        // The item's origin need not be its visual centre, and the gap between them scales too. An
        // origin 1 unit right of the box centre at ratio 0.5 ends 0.5 right of the place's centre.
        target = place.center + (position - box.center) * ratio;
    }
    engine::TweenRunner& tweens = engine::TweenRunner::Of(*GetWorld());
    // The box was measured at the current scale, so the ratio multiplies that scale. An item
    // returning from focus is refitted the same way.
    tweens.Scale(item, t->LocalScale() * ratio, kMoveSeconds);
    engine::TweenHandle move = tweens.Move(item, target, kMoveSeconds);
    if (arrived) move.OnComplete(std::move(arrived));
}

void ItemHolderLogic::PickAndFocusItem() {
    SetPlacesEnabled(false);
    for (const auto& held : _heldObjects) {
        engine::SceneObject* item = held.Get();
        if (!item) continue;
        // An item without a box collider still gets a hint, placed at its own position.
        auto* box = item->GetComponent<engine::BoxCollider2D>();
        if (box) box->SetEnabled(true);
        const engine::ParticleSystem* hint = selectionHint.Get();
        if (!hint) continue;
        engine::SceneObject* copy = engine::Instantiate(hint->Owner());
        // Remembered so that ItemSelected can destroy the copies.
        if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) _spawnedHints.emplace_back(particles);
        copy->GetTransform()->SetPosition(box ? box->GetBounds().center : item->GetTransform()->Position());
    }
}

void ItemHolderLogic::ItemSelected(engine::SceneObject* item) {
    for (const auto& held : _heldObjects)
        if (engine::SceneObject* o = held.Get())
            if (auto* box = o->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    for (const auto& hint : _spawnedHints)
        if (engine::ParticleSystem* p = hint.Get()) ZestLib::SceneObjectExtensions::SmartDestroy(p->Owner());
    _spawnedHints.clear();
    // Runs while the held list still contains the previous item; no callback is passed, so its
    // return raises no event.
    if (engine::SceneObject* previous = _focusedItem.Get()) MoveToHoldingPlace(previous, nullptr);
    _focusedItem.Reset(item);
    const engine::Transform* focus = focusedLocation.Get();
    // A null item thus only clears the focus. Without a focus place the item is recorded as
    // focused but stays put, and selectionFocused is not raised.
    if (!item || !focus) return;
    engine::TweenRunner& tweens = engine::TweenRunner::Of(*GetWorld());
    tweens.Scale(item, focus->LocalScale(), kMoveSeconds);
    tweens.Move(item, focus->Position(), kMoveSeconds).OnComplete([self = engine::Ref<ItemHolderLogic>(this)] {
        if (ItemHolderLogic* holder = self.Get()) ZestLib::EventExtensions::SafeInvoke(holder->selectionFocused);
    });
}

// A copy still waiting in HoldNextFrame is not in the list yet, so it survives this call and is
// held a frame later.
void ItemHolderLogic::Reset() {
    for (const auto& held : _heldObjects)
        if (engine::SceneObject* o = held.Get()) ZestLib::SceneObjectExtensions::SmartDestroy(o);
    _heldObjects.clear();
}

ZS_REFLECT(ItemHolderLogic) {
    using T = ItemHolderLogic;
    // Of the runtime state only _focusedItem is registered.
    type.Base<engine::Behaviour>()
        .Field("holdingLocations", &T::holdingLocations)
        .Field("focusedLocation", &T::focusedLocation)
        .Field("heldItemsParent", &T::heldItemsParent)
        .Field("itemTemplate", &T::itemTemplate)
        .Field("selectionHint", &T::selectionHint)
        .Field("newItemPlaced", &T::newItemPlaced)
        .Field("selectionFocused", &T::selectionFocused)
        .Field("_focusedItem", &T::_focusedItem)
        .Method("SpawnAndHold", &T::SpawnAndHold)
        .Method("PickAndFocusItem", &T::PickAndFocusItem)
        .Method("ItemSelected", &T::ItemSelected)
        .Method("Reset", &T::Reset);
}
