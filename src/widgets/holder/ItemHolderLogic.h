// ItemHolderLogic: parks spawned items in a row of holding places and moves a chosen one to a focus place.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <vector>

namespace engine {
class Collider2D;
class ParticleSystem;
class Transform;
} // namespace engine

/// Item i sits in holding place i: the first 2D collider of the i-th immediate child of
/// `holdingLocations` (read once, on first use). A move to a place scales the item so that the box of its
/// renderers fits the place's collider bounds and centres that box on the place, over 1 s of scaled time
/// (linear). The item template carries a 2D box collider on its own object: off while the item is held,
/// on while the child is to choose.
class ItemHolderLogic : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> holdingLocations;
    /// Its world position and local scale are the focused item's targets.
    engine::Ref<engine::Transform> focusedLocation;
    /// Parent of spawned items; the holder's own transform when not set.
    engine::Ref<engine::Transform> heldItemsParent;
    engine::Ref<engine::SceneObject> itemTemplate;
    /// Copied over every held item by PickAndFocusItem (not simulated, only placed).
    engine::Ref<engine::ParticleSystem> selectionHint;
    /// A newly spawned item (or, after a push-out, the last shifted one) has reached its place.
    engine::SceneEvent<> newItemPlaced;
    /// A chosen item has reached the focus place.
    engine::SceneEvent<> selectionFocused;

    engine::Ref<engine::SceneObject> _focusedItem;
    /// Oldest first.
    std::vector<engine::Ref<engine::SceneObject>> _heldObjects;
    std::vector<engine::Ref<engine::ParticleSystem>> _spawnedHints;

    /// Copies the template now; a frame later the copy is held: appended, its collider off, and moved to
    /// its place. With more items than places the oldest is destroyed and the rest shift down one place.
    void SpawnAndHold();
    /// Places off, every held item's collider on with a hint over it.
    void PickAndFocusItem();
    /// Colliders off and hints gone; the item in focus goes back to its place and `item` to the focus place.
    void ItemSelected(engine::SceneObject* item);
    /// Destroys every held item; the focused item and the hints stay as they are.
    void Reset();

private:
    const std::vector<engine::Ref<engine::Collider2D>>& HoldingPlaces();
    void SetPlacesEnabled(bool enabled);
    engine::Routine HoldNextFrame(engine::Ref<engine::SceneObject> item);
    /// To the place of the item's index in `_heldObjects`; skipped (and `arrived` not run) when the item
    /// is no longer held or has no place.
    void MoveToHoldingPlace(engine::SceneObject* item, std::function<void()> arrived);

    std::vector<engine::Ref<engine::Collider2D>> places_;
    bool placesRead_ = false;
};
