// HoneyCombManager: the honeycomb meter: the student's stored honey, flying drops and the cell-by-cell fill.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/ArtifactValue.h"

#include "engine/core/Event.h"
#include "engine/tween/TweenRunner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Transform;
} // namespace engine

/// Honey is counted in cells: 1 is one full cell, fractions allowed. The store is the honey artifact, a
/// JSON number, read when the manager first needs it and at every login change. Honey received while a
/// read is under way is held and added once to the value that read brings (0 after a failed read), so it
/// never overwrites the server's honey. Fills run in scaled time.
class HoneyCombManager : public ZestLib::ManagerBehaviour<HoneyCombManager> {
public:
    static constexpr std::string_view HoneyArtifactID = "dd31fa7d-221a-42d5-8d3d-ed29632dac2a";
    /// The drop made for each send: a template holding a TweenToPoint that starts its own flight.
    static constexpr std::string_view HoneyTweenResource = "HoneyTween";

    /// The cells, in order; each shows its honey by its fill amount, 0 to 1.
    std::vector<engine::Ref<engine::Image>> honeyCombs;
    /// The parent of flying drops; without it sends complete at once and no drop flies.
    engine::Ref<engine::RectTransform> honeycombCanvasParent;
    engine::SceneEvent<> onFillCompleted;
    /// Raised with each amount received, before its drop flies.
    engine::Event<float> OnHoneyCombAdded;

    /// The honey the cells show.
    float filledAmount = 0;
    /// The last tween of the running fill; empty when none runs.
    engine::TweenHandle fillTween;
    /// Drops in flight and fills pending; while above 0 the meter does not refill by itself.
    int tweenCount = 0;

    /// The stored honey (with any held honey) clamped to 0..cells.
    float Amount();
    /// Stores the value clamped to 0..cells; nothing without cells.
    void SetAmount(float amount);
    /// Whether the stored honey is (about) the number of cells.
    bool IsFull();

    /// Adds the amount (honey past the last cell is lost), then flies a drop from startingLocation (none:
    /// the canvas parent) to the last cell; when it lands the meter fills, then completeAction runs.
    void ReceiveHoneyComb(engine::Transform* startingLocation, float amount,
                          std::function<void()> completeAction);
    /// Stores as much honey as there are cells.
    void FullHoneyComb();
    /// Fills the cells from the shown amount up to the stored one, one cell after the other: one second
    /// per whole cell, linear, the last cell with a back-out ease. onFillCompleted ends it.
    void FillMeterToCurrentHoneyAmount();
    /// Empties every cell.
    void ResetFillAmount();

    /// The honey artifact, made on first use.
    ZestLib::ArtifactValue<float>& HoneyAmount();
    /// Honey received while the artifact's read is under way, not yet stored.
    float HeldHoney() const { return heldHoney_; }

protected:
    /// Shows a stored value that changed without a drop (a later read, a lowered value).
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnDrop(engine::Transform* startingLocation, std::function<void()> completeAction);
    /// The end of fill `sequence` (0: a fill that needed no tweens).
    void FillCompleted(std::uint64_t sequence);
    void DataReceived();
    int CellCount() const { return static_cast<int>(honeyCombs.size()); }

    std::unique_ptr<ZestLib::ArtifactValue<float>> honeyAmount_;
    engine::Connection dataReceived_;
    float heldHoney_ = 0;
    std::uint64_t fillSequence_ = 0;
};
