// ScrollRectItemMoveCenter: centres a scroll view's nearest (or next, or previous) page on a marker.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"

#include <vector>

/// Idle → settling after a drag (`_endDragUp`, 10 world units per second) or moving to a chosen page
/// (`_ButtonDown`, 20 units per second) → idle once the content is within 0.01 of its destination.
/// Clicks during a move to a chosen page are ignored. Needs SetTarget before its first drag or click;
/// until then (or with content of no pages) drags, clicks and CheckCenter are ignored, logged once.
/// A scene may name the content in `_tarSelection` instead: it is taken as the target at start. On the
/// scroll view's own object, the end of a drag calls CheckCenter.
class ScrollRectItemMoveCenter : public engine::Behaviour, public engine::IEndDragHandler {
public:
    static constexpr float kSettleSpeed = 10, kButtonSpeed = 20, kArrived = 0.01f;

    /// Marker whose world x is the centre.
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Button> lastButton, nextButton;
    engine::Ref<engine::Transform> _tarSelection;
    std::vector<engine::Ref<engine::Transform>> _pageItems;
    int _currentSelected = 0;
    engine::Vector3 _des;
    bool _endDragUp = false;
    bool _ButtonDown = false;

    /// The scrolled content; its immediate children are the pages.
    void SetTarget(engine::Transform* content);
    /// Bound to the end of a drag: settle onto the nearest page.
    void CheckCenter();
    void ClosePageButton();
    /// Starts a move that centres page `index` (clamped to the pages).
    void MoveToPage(int index);

    void OnEndDrag(engine::PointerEventData&) override { CheckCenter(); }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { ClosePageButton(); }

private:
    bool Ready();
    float CenterX() const;
    void UpdateButtons();
    engine::Connection lastClick_, nextClick_;
    bool warned_ = false;
};
