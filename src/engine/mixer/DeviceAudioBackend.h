// The audio backend that makes scene sources sound: it mirrors every playing source into a Mixer.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/mixer/Mixer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioMixer;
class AudioSource;
class SdlAudioOutput;
class World;

/// Sources keep their logic on the frame clock, as on the null backend (so `IsPlaying` and `Time`
/// read the same with or without a device); after each LateUpdate the backend mirrors their voices into
/// the mixer: new voices start, ended or stopped ones stop, and volume, pan, pitch, loop, pause, group
/// and the groups' "pitchBend" follow the sources. A mixer voice is moved only when its source's position
/// jumps (a seek), so the sound is not disturbed by frame jitter. Negative pitch plays silent.
/// A clip is copied into the mixer once per clip (its later SetData is not heard).
class DeviceAudioBackend final : public AudioBackend {
public:
    /// Both outlive the backend; install it before sources play, uninstall it before they go.
    DeviceAudioBackend(Mixer& mixer, World& world);
    ~DeviceAudioBackend() override;

    bool Advance(AudioVoice& voice, float pitch, bool loop, double seconds) override;
    /// One mirror pass over the enabled sources in the world's scenes; runs by itself after every LateUpdate.
    void Sync();

private:
    struct Mirror {
        const AudioClip* clip = nullptr;
        std::uint64_t startFrame = 0;
        bool oneShot = false;
        VoiceId voice;
        double lastPosition = 0; // the source's, in clip frames
        double length = 0;       // clip frames
        int frequency = 0;       // the clip's
        bool matched = false;
    };
    struct SourceMirrors {
        std::vector<Mirror> mirrors;
        std::uint64_t pass = 0;
    };
    struct ClipCopy {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const SampleData> samples;
    };
    struct GroupLink {
        std::weak_ptr<AudioMixer> mixer;
        GroupId group = kMasterGroup;
    };

    static std::uint64_t Key(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    bool InWorld(const AudioSource& source) const;
    void SyncSource(AudioSource& source, SourceMirrors& entry);
    void Release(Mirror& mirror, double pitch);
    std::shared_ptr<const SampleData> Samples(const std::shared_ptr<const AudioClip>& clip);
    GroupId GroupOf(const AudioSource& source);

    Mixer& mixer;
    World& world;
    Connection lateUpdated;
    NullAudioBackend clock;
    std::uint64_t pass = 0;
    // Keyed by the source's id, so a new source at a freed one's address starts with no mirrors.
    std::unordered_map<std::uint64_t, SourceMirrors> sources;
    std::map<const AudioClip*, ClipCopy> clips;
    std::map<const AudioMixer*, GroupLink> groups;
};

/// The app's sound and microphone on the system's devices while it lives: opens the output device and
/// installs a DeviceAudioBackend on it (sources stay on the null backend when no device opens), and makes
/// the SDL microphone current. Undone in reverse at destruction, which must come before the world's.
class DeviceAudio {
public:
    explicit DeviceAudio(World& world);
    ~DeviceAudio();
    DeviceAudio(const DeviceAudio&) = delete;
    DeviceAudio& operator=(const DeviceAudio&) = delete;

    /// Whether sources reach a device.
    bool HasOutput() const { return output != nullptr; }

private:
    std::unique_ptr<SdlAudioOutput> output;
};

} // namespace engine
