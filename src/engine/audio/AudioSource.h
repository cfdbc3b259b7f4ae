// AudioSource: plays its clip and overlapping one-shots; AudioListener: the ears of the scene.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

/// Playback runs on real (unscaled) time: a time scale of 0 does not hold it, Pause does. Disabling the
/// source stops it; enabling it plays the clip again when `playOnAwake` is set. A voice started during a
/// frame first moves in the next frame.
class AudioSource : public Behaviour {
public:
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    /// Playback speed and pitch together; 1 is normal, negative plays backwards.
    float pitch = 1;
    /// Group the output is routed into; null goes straight to the listener.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// A different clip stops the source's own playback (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Kept within 0..1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// -1 (left) .. 1 (right).
    float PanStereo() const { return pan_; }
    void SetPanStereo(float pan);

    /// Seconds into the own clip (0 when not playing it). Setting it moves the playing clip.
    float Time() const;
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    /// The own clip or a one-shot is sounding; false while paused.
    bool IsPlaying() const;
    /// The own clip from its start; stops the own clip first, leaves one-shots. Without a clip, nothing.
    void Play();
    /// Holds everything that plays, one-shots included, where it is.
    void Pause();
    void UnPause();
    /// Ends the own clip and every one-shot.
    void Stop();
    /// Plays a clip beside whatever plays; `Clip()` is unchanged. volumeScale multiplies the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale);
    void PlayOneShot(std::shared_ptr<AudioClip> clip) { PlayOneShot(std::move(clip), 1); }

    /// What plays now, for the device mixer: the own clip's voice first when it plays.
    const std::vector<AudioVoice>& Voices() const { return voices_; }
    bool IsPaused() const { return paused_; }

    /// The sources between their OnEnable and OnDisable, in the order they were enabled, so the device
    /// mixer finds what may sound without walking the scenes. A source leaves it at the latest when freed.
    static const std::vector<Ref<AudioSource>>& EnabledSources();

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    AudioVoice* OwnVoice();
    const AudioVoice* OwnVoice() const { return const_cast<AudioSource*>(this)->OwnVoice(); }
    void StopOwn();
    void List();
    void Unlist();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pan_ = 0;
    bool paused_ = false;
    std::vector<AudioVoice> voices_;
    bool listed_ = false; // in the enabled list
};

/// Marks where the scene is heard from; the volume applies to all audio.
class AudioListener : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    /// 0..1, for every source at once.
    static float Volume();
    static void SetVolume(float volume);
};

} // namespace engine
