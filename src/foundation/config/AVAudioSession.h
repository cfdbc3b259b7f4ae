// AVAudioSession: the audio-session category calls, which have nothing to set on this platform.
#pragma once

namespace ZestLib {

class AVAudioSession {
public:
    /// Runs once before the first scene loads and when the intro scene wakes.
    static void SetPlaybackCategory() {}
    static void SetRecordCategory() {}
};

} // namespace ZestLib
