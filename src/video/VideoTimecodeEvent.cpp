/*
 * Compares the watched video's time with timeCode on each update and raises the event once, then
 * stays quiet until it is armed again.
 */
#include "video/VideoTimecodeEvent.h"

#include "video/VideoHelper.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <sstream>

namespace Tessel::Tidbits {

void VideoTimecodeEvent::SetTimecode(float timecode) {
    // With timeCode at 12, SetTimecode(0) keeps 12, and the event fires again on the next update
    // if the video is already past it.
    if (timecode > 0) timeCode = timecode;
    eventFired_ = false;
    std::ostringstream line;
    line << "new event time code = " << timeCode;
    engine::Debug::Log(line.str(), this);
}

void VideoTimecodeEvent::Update() {
    const VideoHelper* watched = video.Get();
    if (eventFired_ || !watched || !watched->HasPlayer()) return;
    if (watched->CurrentTime() >= timeCode) {
        // Set before the call, so a handler that arms the event again is not overruled afterwards.
        eventFired_ = true;
        ZestLib::EventExtensions::SafeInvoke(onTimeCodeReached);
    }
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::VideoTimecodeEvent) {
    using E = Tessel::Tidbits::VideoTimecodeEvent;
    type.Base<engine::Behaviour>()
        .Field("timeCode", &E::timeCode)
        .Field("video", &E::video)
        .Field("onTimeCodeReached", &E::onTimeCodeReached)
        .Method("SetTimecode", &E::SetTimecode)
        .Method("ResetTimeCode", &E::ResetTimeCode);
}
