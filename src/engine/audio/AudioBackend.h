// Where playing voices go: the null backend moves them on with time; a device mixer reads their samples.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// One clip playing on a source: the source's own clip, or a one-shot beside it.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    /// Sample frames from the clip's start.
    double position = 0;
    float volumeScale = 1;
    bool oneShot = false;
    /// Frame in which it began; it moves from the next frame on.
    std::uint64_t startFrame = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Moves a voice on by seconds of real time at the source's pitch (negative plays backwards);
    /// returns false once a voice that does not loop has played out.
    virtual bool Advance(AudioVoice& voice, float pitch, bool loop, double seconds) = 0;

    /// The backend sources use; the null backend until another is installed.
    static AudioBackend& Current();
    /// Installs a backend (null: back to the null backend) and returns the one it replaces.
    static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);
};

/// Plays nothing; positions move with time, so playback ends when a real one would.
class NullAudioBackend final : public AudioBackend {
public:
    bool Advance(AudioVoice& voice, float pitch, bool loop, double seconds) override;
};

} // namespace engine
