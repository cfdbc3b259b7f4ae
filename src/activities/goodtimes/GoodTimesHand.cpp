/*
 * Turns the hand to face the pointer while a press lasts and raises one event at release. pressed_
 * guards the drag and release steps, and turned_ records whether a step of this press set an
 * angle, which decides if the event is raised.
 */
#include "activities/goodtimes/GoodTimesHand.h"

#include "widgets/drag/PressToDrag.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

std::optional<float> GoodTimesHand::AngleTowards(engine::Vector3 centre, engine::Vector3 point, float deadZone) {
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    if (dx * dx + dy * dy <= deadZone * deadZone) return std::nullopt;
    // atan2 measures from +x; the hand's rest direction is +y.
    const float degrees = std::atan2(dy, dx) * engine::Mathf::Rad2Deg - 90.0f;
    // A point to the right gives 0 - 90 = -90, returned as 270; a point to the left gives 180 - 90
    // = 90.
    return degrees < 0 ? degrees + 360.0f : degrees;
}

void GoodTimesHand::OnMouseDown() {
    if (!Enabled()) return;
    pressed_ = true;
    turned_ = false;
}

void GoodTimesHand::OnMouseDrag() {
    if (!pressed_ || !Enabled()) return;
    const auto pointer = Tessel::Tidbits::PressToDrag::PointerWorldPoint();
    if (!pointer) return;
    auto* hand = Owner()->GetTransform();
    const auto angle = AngleTowards(hand->Position(), *pointer, deadZone);
    // Crossing the dead zone keeps the last angle, and turned_ stays as it was.
    if (!angle) return;
    hand->SetRotation(engine::Quaternion::Euler(0, 0, *angle));
    turned_ = true;
}

void GoodTimesHand::OnMouseUp() {
    if (!pressed_) return;
    OnMouseDrag(); // the finger's last place counts
    const bool turned = turned_;
    // Cleared before the event, so a listener already reads IsTurning as false.
    pressed_ = turned_ = false;
    if (turned) ZestLib::EventExtensions::SafeInvoke(onReleased, Owner());
}

// A press cut off by disabling is forgotten: its release raises nothing.
void GoodTimesHand::OnDisable() { pressed_ = turned_ = false; }

ZS_REFLECT(GoodTimesHand) {
    using T = GoodTimesHand;
    type.Base<engine::Behaviour>()
        .Field("deadZone", &T::deadZone)
        .Field("onReleased", &T::onReleased)
        .Property("IsTurning", &T::IsTurning);
}
