// DiscreteSlider: a horizontal row of child objects dragged by the pointer that, on release, snaps in
// 0.2 s so that the chosen child stands at the x where the carousel stood when it was set up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/tween/TweenRunner.h"

#include <vector>

namespace engine {
class Transform;
}

/// Set up once, when it starts or when CurrentSelection is first read: the children at that moment,
/// sorted by world x, are the elements; a trigger box around them takes the presses; the elements are
/// re-parented under three holders (before, current, after the current one). A carousel that cannot be
/// set up logs one error and stays inert.
class DiscreteSlider : public engine::Behaviour, public engine::IMouseHandler {
    ZS_REFLECT_FRIEND(DiscreteSlider);

public:
    static constexpr float kSnapSeconds = 0.2f;

    /// Raised (directly) when the current element changes.
    engine::SceneEvent<> OnNewSetCurrent;

    /// The current element; sets the carousel up first when it has not been. Null on an inert carousel.
    engine::Transform* CurrentSelection();
    /// Sets the reference only.
    void SetCurrentSelection(engine::Transform* element) { currentSelection_.Reset(element); }

    engine::Transform* beforeCurrent() const { return before_.Get(); }
    engine::Transform* current() const { return current_.Get(); }
    engine::Transform* afterCurrent() const { return after_.Get(); }
    /// The elements in order of world x as found at set-up.
    const std::vector<engine::Ref<engine::Transform>>& Elements() const { return children_; }
    engine::Vector3 OriginalPosition() const { return originalPosition_; }
    bool IsDragging() const { return isDragging_; }
    bool IsSnapping() const { return snap_.IsRunning(); }

    /// The element whose x lies nearest to point's; on equal distance the later one (greater x).
    engine::Transform* Closest(engine::Vector3 point) const;

    void OnMouseDown() override;
    void OnMouseUp() override;

protected:
    void Start() override { Initialise(); }
    void Update() override;

private:
    void Initialise();
    /// Adds the trigger box over the elements' renderers; false (logged) when it cannot be sized.
    bool AddTriggerBox(const engine::Transform& first, const engine::Transform& last);
    void MakeCurrent(std::size_t index);
    std::size_t IndexOf(const engine::Transform* element) const;
    /// The pointer's world x through the main camera; false without one.
    static bool PointerWorldX(float& x);

    std::vector<engine::Ref<engine::Transform>> children_;
    engine::Vector3 originalPosition_;
    engine::Ref<engine::Transform> currentSelection_;
    engine::Ref<engine::Transform> before_, current_, after_;
    bool isDragging_ = false;
    float offset_ = 0;
    engine::Vector2 initialTouchPoint_;
    bool initialized_ = false;
    /// Set up with elements and a trigger box: presses drag and releases snap.
    bool draggable_ = false;
    engine::TweenHandle snap_;
};
