// SaveAudio: stores a recording as a byte artifact of its own.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace ZestLib {

class GuidValue;

class SaveAudio : public engine::Behaviour {
public:
    /// The record the WAV file is stored under; without a valid one nothing is stored.
    engine::Ref<GuidValue> artifactId;

    void SaveRecording(const std::vector<float>& samples);
};

} // namespace ZestLib
