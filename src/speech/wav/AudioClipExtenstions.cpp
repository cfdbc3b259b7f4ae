/*
 * Copies the beginning of an audio clip into a new clip, leaving the source unchanged.
 */
#include "speech/wav/AudioClipExtenstions.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <vector>

namespace ZestLib {

std::shared_ptr<engine::AudioClip> AudioClipExtenstions::TrimToPosition(const std::shared_ptr<engine::AudioClip>& clip, int position) {
    if (!clip) return nullptr;
    if (position == 0) return clip;
    // A position past the end is cut to the clip: 20000 on a clip of 16000 frames copies 16000.
    const int frames = std::min(position, clip->Samples());
    auto trimmed = engine::AudioClip::Create(clip->Name() + "Trimmed", frames, clip->Channels(), clip->Frequency());
    if (!trimmed) return nullptr;
    // Samples are interleaved, so the buffer needs one value per frame and channel.
    std::vector<float> data(static_cast<std::size_t>(frames) * static_cast<std::size_t>(clip->Channels()));
    clip->GetData(data, 0);
    trimmed->SetData(data, 0);
    return trimmed;
}

} // namespace ZestLib
