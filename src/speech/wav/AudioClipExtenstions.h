// AudioClipExtenstions: helpers on engine audio clips.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace ZestLib {

class AudioClipExtenstions {
public:
    /// Null for no clip, the clip itself for position 0, else a new clip named with "Trimmed" appended
    /// holding the first `position` frames (at most all of them), same channels and rate.
    static std::shared_ptr<engine::AudioClip> TrimToPosition(const std::shared_ptr<engine::AudioClip>& clip, int position);
};

} // namespace ZestLib
