/*
 * Listens to the world's frame-end signal while enabled, and at each signal compares the
 * director's time with the stored one to raise the start or end event.
 */
#include "behaviours/relays/TimelineHelper.h"

#include "behaviours/relays/EdgeEvents.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

void TimelineHelper::Awake() { director_ = GetComponent<engine::PlayableDirector>(); }

void TimelineHelper::OnEnable() {
    // A connection already held is kept, so a repeated enable does not subscribe twice.
    if (engine::World* w = GetWorld(); w && !frameEnded_) frameEnded_ = w->FrameEnded.Add(this, [this] { Look(); });
}

void TimelineHelper::OnDisable() {
    if (engine::World* w = GetWorld()) w->FrameEnded.Remove(frameEnded_);
    frameEnded_ = {};
}

void TimelineHelper::Look() {
    const engine::PlayableDirector* director = director_.Get();
    // Without a director the time counts as 0, so a timeline seen playing reads as ended.
    const double t = director ? director->Time() : 0.0;
    const bool moving = t - lastTime_ > 0.000001;
    isPlaying_ = RaiseOnChange(isPlaying_, moving, onTimelineStarted, onTimelineEnded);
    lastTime_ = t;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::TimelineHelper) {
    using T = Tessel::Tidbits::TimelineHelper;
    type.Base<engine::Behaviour>()
        .Field("onTimelineStarted", &T::onTimelineStarted)
        .Field("onTimelineEnded", &T::onTimelineEnded)
        .Property("IsPlaying", &T::IsPlaying);
}
