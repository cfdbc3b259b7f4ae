// GoodTimesHand: the hour hand the child turns with a finger. While pressed it points at the finger around
// its own position; the release of a press that turned it hands the hand on for the clock to snap.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"

#include <optional>

class GoodTimesHand : public engine::Behaviour, public engine::IMouseHandler {
public:
    /// World units about the centre in which the finger does not turn the hand: its direction is unsure there.
    float deadZone = 0.3f;
    /// Raised with the hand's object at the release of a press that turned it; a plain tap raises nothing,
    /// so it cannot answer for the hour already shown.
    ZestLib::SceneObjectEvent onReleased;

    bool IsTurning() const { return turned_; }

    /// The world z angle in degrees (0 pointing up, counter-clockwise) of a hand at `centre` pointing at
    /// `point`; none within `deadZone` of the centre.
    static std::optional<float> AngleTowards(engine::Vector3 centre, engine::Vector3 point, float deadZone);

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

protected:
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool turned_ = false;
};
