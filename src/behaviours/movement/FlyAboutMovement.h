// FlyAboutMovement: a flyer that follows the held pointer (within corners) through its SeekAndFlee, and
// stops seeking when the pointer is let go.
#pragma once

#include "behaviours/movement/SeekAndFlee.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

class FlyAboutMovement : public engine::Behaviour {
public:
    engine::Vector2 minCorner;
    engine::Vector2 maxCorner;

    /// Also disables the SeekAndFlee while paused.
    void Pause(bool pause);
    bool IsPauseable() const;
    /// Mirrors the sprite.
    void ReverseXScale();
    void ResetScale();
    /// The invisible point the flyer seeks (made at start; it outlives the component).
    engine::SceneObject* Marker() const { return marker_.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> marker_;
    engine::Ref<Tessel::Tidbits::SeekAndFlee> seekAndAvoid_;
    engine::Vector3 originalScale_{1, 1, 1};
    bool paused_ = false;
};
