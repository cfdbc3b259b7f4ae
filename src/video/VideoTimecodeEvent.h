// VideoTimecodeEvent: a scene event raised once when a video reaches a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <limits>

namespace Tessel::Tidbits {

class VideoHelper;

/// Fires when the watched video's time is at or past `timeCode` and it has not fired since it was last
/// armed; never while the video has no player. The default time never comes.
class VideoTimecodeEvent : public engine::Behaviour {
public:
    float timeCode = std::numeric_limits<float>::max();
    engine::Ref<VideoHelper> video;
    engine::SceneEvent<> onTimeCodeReached;

    /// A time above 0 replaces `timeCode`; either way the event is armed again.
    void SetTimecode(float timecode);
    void ResetTimeCode() { eventFired_ = false; }
    bool EventFired() const { return eventFired_; }

protected:
    void Update() override;

private:
    bool eventFired_ = false;
};

} // namespace Tessel::Tidbits
