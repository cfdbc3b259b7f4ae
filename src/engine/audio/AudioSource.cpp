/*
 * Keeps what sounds on a source as a list of voices and moves them on through the installed
 * backend. Play puts the own clip's voice at the front, one-shots are added at the back, and
 * Update drops the voices that the backend reports as finished. Enabled sources also stand in a
 * shared list, which they join in OnEnable and leave in OnDisable or on destruction. The backend,
 * that list and the listener's volume are shared by the whole process.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Built at first use and kept non-null by Install, so Current can dereference it.
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
float listenerVolume = 1;
std::vector<Ref<AudioSource>>& EnabledList() {
    // Never freed: a source may be freed after static destruction has begun.
    static auto* sources = new std::vector<Ref<AudioSource>>();
    return *sources;
}
} // namespace

AudioBackend& AudioBackend::Current() { return *Installed(); }

std::unique_ptr<AudioBackend> AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    auto previous = std::move(Installed());
    Installed() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return previous;
}

bool NullAudioBackend::Advance(AudioVoice& voice, float pitch, bool loop, double seconds) {
    if (!voice.clip) return false;
    const double length = voice.clip->Samples();
    // Position counts frames, not seconds: 0.5 s of a 48000 Hz clip at pitch 1 adds 24000.
    voice.position += seconds * voice.clip->Frequency() * pitch;
    if (voice.position >= 0 && voice.position < length) return true;
    if (!loop) return false;
    // Wraps in both directions. For 100 frames, 110 becomes 10; -15 stays -15, since fmod keeps
    // the sign, and then becomes 85.
    voice.position = std::fmod(voice.position, length);
    if (voice.position < 0) voice.position += length;
    return true;
}

float AudioListener::Volume() { return listenerVolume; }
void AudioListener::SetVolume(float volume) { listenerVolume = std::clamp(volume, 0.0f, 1.0f); }

// The own voice, if there is one, is at the front, since Play inserts it there after removing the
// old one and one-shots are appended. Looking at the first voice is therefore enough.
AudioVoice* AudioSource::OwnVoice() {
    return !voices_.empty() && !voices_.front().oneShot ? &voices_.front() : nullptr;
}

void AudioSource::StopOwn() {
    if (OwnVoice()) voices_.erase(voices_.begin());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    StopOwn();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPanStereo(float pan) { pan_ = std::clamp(pan, -1.0f, 1.0f); }

float AudioSource::Time() const {
    auto* v = OwnVoice();
    return v ? static_cast<float>(v->position / v->clip->Frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (auto* v = OwnVoice()) SetTimeSamples(static_cast<int>(std::floor(seconds * static_cast<float>(v->clip->Frequency()))));
}

int AudioSource::TimeSamples() const {
    auto* v = OwnVoice();
    return v ? static_cast<int>(v->position) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    // Held to the last frame, so setting the position does not by itself put the voice past its
    // end: 500 in a 100-frame clip gives 99.
    if (auto* v = OwnVoice()) v->position = std::clamp(samples, 0, v->clip->Samples() - 1);
}

bool AudioSource::IsPlaying() const { return !paused_ && !voices_.empty(); }

void AudioSource::Play() {
    StopOwn();
    // Clearing the pause also lets held one-shots go on, and happens even without a clip.
    paused_ = false;
    if (!clip_) return;
    voices_.insert(voices_.begin(), AudioVoice{clip_, 0, 1, false, engine::Time::FrameCount()});
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    voices_.clear();
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    voices_.push_back(AudioVoice{std::move(clip), 0, volumeScale, true, engine::Time::FrameCount()});
}

const std::vector<Ref<AudioSource>>& AudioSource::EnabledSources() { return EnabledList(); }

// Covers a source freed without OnDisable; Unlist does nothing when the source has already left.
AudioSource::~AudioSource() { Unlist(); }

void AudioSource::List() {
    if (listed_) return;
    listed_ = true;
    EnabledList().emplace_back(this);
}

// Erased in place, not swapped with the last: which source the mixer serves first must not change when
// another leaves. By id, so nothing in the list is read while objects are being freed.
void AudioSource::Unlist() {
    if (!listed_) return;
    listed_ = false;
    std::erase_if(EnabledList(), [id = Id()](const Ref<AudioSource>& r) { return r.Id() == id; });
}

void AudioSource::OnEnable() {
    List();
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Unlist();
    Stop();
}

void AudioSource::Update() {
    if (paused_ || voices_.empty()) return;
    const double seconds = engine::Time::UnscaledDeltaTime();
    const std::uint64_t frame = engine::Time::FrameCount();
    auto& backend = AudioBackend::Current();
    // Moves and judges the voices in one pass. erase_if keeps the order of the rest, so the own
    // voice stays in front.
    std::erase_if(voices_, [&](AudioVoice& v) {
        // Begun in this frame: moving it now would skip a whole frame's time at its start.
        if (v.startFrame == frame) return false;
        // One-shots end even on a looping source.
        return !backend.Advance(v, pitch, loop && !v.oneShot, seconds);
    });
}

} // namespace engine

ZS_REFLECT(engine::AudioSource) {
    using S = engine::AudioSource;
    // PlayOneShot is overloaded, so the casts choose which member each entry means.
    type.Base<engine::Behaviour>()
        .Field("loop", &S::loop)
        .Field("mute", &S::mute)
        .Field("playOnAwake", &S::playOnAwake)
        .Field("pitch", &S::pitch)
        .Field("outputAudioMixerGroup", &S::outputAudioMixerGroup)
        .SerializedProperty("Clip", &S::Clip, &S::SetClip)
        .SerializedProperty("Volume", &S::Volume, &S::SetVolume)
        .Property("PanStereo", &S::PanStereo, &S::SetPanStereo)
        .Property("Time", &S::Time, &S::SetTime)
        .Property("TimeSamples", &S::TimeSamples, &S::SetTimeSamples)
        .Property("IsPlaying", &S::IsPlaying)
        .Method("Play", &S::Play)
        .Method("Pause", &S::Pause)
        .Method("UnPause", &S::UnPause)
        .Method("Stop", &S::Stop)
        .Method("PlayOneShot", static_cast<void (S::*)(std::shared_ptr<engine::AudioClip>)>(&S::PlayOneShot))
        .Method("PlayOneShot", static_cast<void (S::*)(std::shared_ptr<engine::AudioClip>, float)>(&S::PlayOneShot));
}

ZS_REFLECT(engine::AudioListener) {
    type.Base<engine::Behaviour>().Property("Volume", &engine::AudioListener::Volume, &engine::AudioListener::SetVolume);
}
