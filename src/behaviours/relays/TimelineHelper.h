// TimelineHelper: the timeline player on this object seen starting and ending.
#pragma once

#include "engine/animation/PlayableDirector.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Tessel::Tidbits {

/// Looks once per frame, after all the frame's work: moving is the player's time having grown by more
/// than a microsecond since the last look. A jump back (a loop) reads as ended, then started next frame.
class TimelineHelper : public engine::Behaviour {
public:
    engine::SceneEvent<> onTimelineStarted;
    engine::SceneEvent<> onTimelineEnded;
    bool IsPlaying() const { return isPlaying_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Look();
    engine::Ref<engine::PlayableDirector> director_;
    engine::Connection frameEnded_;
    double lastTime_ = 0;
    bool isPlaying_ = false;
};

} // namespace Tessel::Tidbits
