// The software mixer: voices of clips with volume, pan and pitch, routed through groups to the listener.
#pragma once

#include "engine/mixer/SampleData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioStream;
class PitchShifter;

/// One playing clip. Empty (generation 0) when a start failed; reads as ended once its voice is reused.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// A mixer group; 0 is the master group every other group feeds.
using GroupId = int;
inline constexpr GroupId kMasterGroup = 0;

struct VoiceSettings {
    /// Linear gain; negative reads as 0.
    float volume = 1.0f;
    /// -1 (left) .. 1 (right); see Mixer for the pan law.
    float pan = 0.0f;
    /// Playback rate factor: 2 plays an octave up in half the time. Below 0 reads as 0 (held, silent).
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    GroupId group = kMasterGroup;
    /// Start offset in the clip's own frames.
    std::int64_t startFrame = 0;
};

/// Mixes to interleaved stereo float at the device rate.
///
/// Pan law (balance): left gain = min(1, 1 - pan), right gain = min(1, 1 + pan). A centred voice plays
/// unchanged on both sides; at -1 only the left side sounds, at 1 only the right. A mono clip feeds both
/// sides; a stereo clip keeps its sides (further channels are ignored).
///
/// Threads: Render may run on an audio thread; every other member is for the main thread. Both take one
/// lock, held by Render for one block, so main-thread calls wait at most one block. Render neither
/// allocates nor frees: clips of ended voices are let go by the main thread (Collect).
class Mixer {
public:
    static constexpr int kChannels = 2;
    /// Render works in blocks of at most this many frames.
    static constexpr int kBlockFrames = 512;

    explicit Mixer(int deviceRate, int maxVoices = 128);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int DeviceRate() const { return deviceRate; }

    /// The clip at the device rate, resampled once per clip while the clip lives.
    std::shared_ptr<const SampleData> Prepare(const std::shared_ptr<const SampleData>& clip);

    /// Starts a voice (the clip is prepared first). Returns an empty id, with a warning, when the clip is
    /// empty or every voice is in use. Voices overlap freely; nothing stops what already plays.
    VoiceId Play(const std::shared_ptr<const SampleData>& clip, const VoiceSettings& settings = {});
    void Stop(VoiceId voice);
    /// Started, not yet ended or stopped; true while paused.
    bool IsActive(VoiceId voice) const;
    /// Active and not paused.
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);
    void SetPan(VoiceId voice, float pan);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    void SetGroup(VoiceId voice, GroupId group);
    /// Play position in the clip's own frames (0 for an ended voice).
    std::int64_t SamplePosition(VoiceId voice) const;
    void SetSamplePosition(VoiceId voice, std::int64_t frame);
    /// Play position in seconds.
    double Time(VoiceId voice) const;
    void SetTime(VoiceId voice, double seconds);
    int ActiveVoices() const;

    /// Makes a group that feeds the master group, or returns the existing group of that name.
    GroupId CreateGroup(std::string_view name);
    /// -1 when there is none.
    GroupId FindGroup(std::string_view name) const;
    /// Sets a named float parameter of a group. "pitchBend" is the group's pitch factor without a change
    /// of speed (1 = off; 0, negative or not finite also reads as off); it takes hold at the next block,
    /// after a fixed latency of some tens of ms.
    /// Other names are kept for reading back. False for an unknown group.
    bool SetFloat(GroupId group, std::string_view name, float value);
    std::optional<float> GetFloat(GroupId group, std::string_view name) const;

    /// Gain applied to the whole mix, 0..1.
    void SetListenerVolume(float volume);
    float ListenerVolume() const;

    /// Starts a streaming voice: the mixer reads the stream each block (its volume, mute, pause and
    /// group) until the stream is closed. Main thread; at most kMaxStreams at a time (else false, warned).
    static constexpr int kMaxStreams = 16;
    bool AddStream(std::shared_ptr<AudioStream> stream);
    int ActiveStreams() const;

    /// The mixer the system's output device plays, or null: set by whoever opens the device, for
    /// players that feed it directly. Main thread.
    static Mixer* Output();
    static void SetOutput(Mixer* mixer);

    /// Mixes `frames` interleaved stereo frames into `out` (overwriting it) and advances every voice.
    /// Safe on the audio thread; also the offline path for tests.
    void Render(float* out, int frames);
    /// Lets go of the clips of voices that ended; Play calls it too. Main thread.
    void Collect();

private:
    enum class VoiceState : std::uint8_t { Free, Active, Ended };
    struct Voice {
        std::shared_ptr<const SampleData> clip; // at the device rate
        VoiceSettings settings; // startFrame unused once started
        int sourceRate = 0;
        double position = 0.0; // in device-rate frames
        std::uint32_t generation = 0;
        VoiceState state = VoiceState::Free;
    };
    struct Group {
        std::string name;
        std::map<std::string, float, std::less<>> parameters;
        float pitchBend = 1.0f;
        std::unique_ptr<PitchShifter> shifter;
        std::vector<float> buffer;
    };
    struct Prepared {
        std::weak_ptr<const SampleData> source;
        std::shared_ptr<const SampleData> atDeviceRate;
    };

    static std::unique_ptr<Group> MakeGroup(std::string_view name);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    template <class F>
    void Change(VoiceId voice, F&& change) {
        std::lock_guard guard(lock);
        if (Voice* v = Find(voice)) change(*v);
    }
    template <class R, class F>
    R Read(VoiceId voice, R none, F&& read) const {
        std::lock_guard guard(lock);
        const Voice* v = Find(voice);
        return v ? read(*v) : none;
    }
    void MixVoice(Voice& voice, float* into, int frames);
    void RenderBlock(float* out, int frames);
    void CollectLocked();

    const int deviceRate;
    mutable std::mutex lock;
    std::vector<Voice> voices;
    std::vector<std::unique_ptr<Group>> groups;
    std::map<const SampleData*, Prepared> prepared;
    std::vector<std::shared_ptr<AudioStream>> streams; // capacity kMaxStreams, so Render never grows it
    float listenerVolume = 1.0f;
    std::uint32_t nextGeneration = 1;
};

} // namespace engine
