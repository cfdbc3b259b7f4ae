// GraphicRaycaster: pointer hits on the UI graphics under its object (a canvas), in drawing order.
#pragma once
#include "engine/events/BaseRaycaster.h"
#include <vector>

namespace engine {

class Graphic;

/// Hits graphics that are raycast targets, contain the point, and pass every hit filter on their object
/// and its parents up to this raycaster's object (custom filters, masks). Later siblings and children
/// are drawn over earlier ones and come first. A screen overlay's hits come before every scene hit;
/// among overlays, a higher sorting order comes first. A canvas on the raycaster's object gives the
/// sorting order and the mode; without one, the raycaster's own settings apply. Canvas groups that
/// block no raycasts hide their graphics.
class GraphicRaycaster : public BaseRaycaster {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr int kOverlayPriority = 1 << 20;

    int SortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool ScreenOverlay() const;
    void SetScreenOverlay(bool overlay) { overlay_ = overlay; }

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    int SortOrderPriority() const override {
        return ScreenOverlay() ? kOverlayPriority + SortingOrder() : SortingOrder();
    }
    bool IsUI() const override { return true; }

    /// Whether a is drawn before b: an ancestor before its descendants, earlier siblings first.
    static bool DrawsBefore(const SceneObject* a, const SceneObject* b);

private:
    bool PassesFilters(const Graphic* g, Vector2 screenPoint) const;

    int sortingOrder_ = 0;
    bool overlay_ = true;
    std::vector<Graphic*> hits_;
};

} // namespace engine
