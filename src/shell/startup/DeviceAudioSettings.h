// DeviceAudioSettings: puts the audio session into the playback category.
#pragma once

#include "foundation/config/AVAudioSession.h"

class DeviceAudioSettings {
public:
    static void SetInitialSettings() { ZestLib::AVAudioSession::SetPlaybackCategory(); }
};
