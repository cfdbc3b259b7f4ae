/*
 * Plays the scene's audio sources through a Mixer while their positions keep running on the frame
 * clock. After each LateUpdate, Sync pairs the voices of every enabled source with the mixer
 * voices started for them, starts those that are new, passes on changed settings and lets go of
 * what has no partner left. A pass counter stamped on each source entry shows which sources were
 * seen this time. Clip copies and group links are cached by address, with a weak pointer to prove
 * that the address still means the same object. DeviceAudio ties this to a real output, and takes
 * the backend down before the mixer it refers to.
 */
#include "engine/mixer/DeviceAudioBackend.h"

#include "engine/core/Debug.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/microphone/SdlMicrophone.h"
#include "engine/mixer/SdlAudioOutput.h"

#include <cmath>

namespace engine {

namespace {

// A source's position may run this far from the heard one before the mixer voice is moved to it:
// more than frame and device-block jitter, less than any deliberate seek.
constexpr double kSeekSeconds = 0.15;

// Where the mixer should be for a voice: the source has already moved it on by this frame, which the
// mixer is only now about to play.
double HeardFrom(const AudioVoice& voice, float pitch, bool loop) {
    // At 60 frames a second, a 48000 Hz clip at pitch 1 has been moved on by 800 frames, so a
    // position of 4800 gives 4000. A voice started in this very frame is taken as it stands.
    double position = voice.position;
    if (voice.startFrame != Time::FrameCount() && pitch > 0.0f) {
        position -= Time::UnscaledDeltaTime() * voice.clip->Frequency() * pitch;
    }
    // Stepping back can cross the start of the clip. A looping voice then lands near the end of
    // the lap before: with 1000 frames, -300 becomes 700. One that does not loop starts at 0.
    if (position >= 0.0) return position;
    return loop ? std::fmod(position, static_cast<double>(voice.clip->Samples())) + voice.clip->Samples() : 0.0;
}

} // namespace

DeviceAudioBackend::DeviceAudioBackend(Mixer& m, World& w) : mixer(m), world(w) {
    lateUpdated = world.LateUpdated.Add([this] { Sync(); });
}

DeviceAudioBackend::~DeviceAudioBackend() {
    // The handler captures this object, so it has to go before the members that Sync uses.
    world.LateUpdated.Remove(lateUpdated);
    for (auto& [source, entry] : sources) {
        for (Mirror& m : entry.mirrors) mixer.Stop(m.voice);
    }
}

bool DeviceAudioBackend::Advance(AudioVoice& voice, float pitch, bool loop, double seconds) {
    return clock.Advance(voice, pitch, loop, seconds);
}

void DeviceAudioBackend::Sync() {
    ++pass;
    for (const Ref<AudioSource>& handle : AudioSource::EnabledSources()) {
        AudioSource* source = handle.Get();
        // A source skipped here keeps its old pass number, so the sweep below lets go of its
        // voices just as for a disabled one.
        if (!source || !InWorld(*source)) continue;
        SourceMirrors& entry = sources[Key(source->Id())];
        entry.pass = pass;
        SyncSource(*source, entry);
    }
    // Sources gone, disabled or inactive since the last pass.
    for (auto it = sources.begin(); it != sources.end();) {
        if (it->second.pass == pass) {
            ++it;
            continue;
        }
        // The source may no longer exist, so its pitch cannot be asked for; 1 gives the plain end
        // window.
        for (Mirror& m : it->second.mirrors) Release(m, 1.0);
        it = sources.erase(it);
    }
    for (auto it = groups.begin(); it != groups.end();) {
        auto owner = it->second.mixer.lock();
        if (!owner) {
            // Only the link goes. The group stays in the mixer, and a later CreateGroup with the
            // same name returns it.
            it = groups.erase(it);
            continue;
        }
        float bend = 1.0f;
        if (owner->GetFloat("pitchBend", bend)) mixer.SetFloat(it->second.group, "pitchBend", bend);
        ++it;
    }
    mixer.SetListenerVolume(AudioListener::Volume());
    // Last, so that voices stopped in this pass give back their slots and clips at once.
    mixer.Collect();
}

// Enabled is not enough: an object detached for destruction later this frame, or in another world, is not heard.
bool DeviceAudioBackend::InWorld(const AudioSource& source) const {
    const Scene* scene = source.Owner()->GetScene();
    for (const auto& loaded : world.Scenes())
        if (loaded.get() == scene) return true;
    return false;
}

void DeviceAudioBackend::SyncSource(AudioSource& source, SourceMirrors& entry) {
    // Each mirror may answer for one voice per pass. Without the flag, two one-shots of the same
    // clip started in the same frame would both pair with the first mirror, and the second would
    // be let go.
    for (Mirror& m : entry.mirrors) m.matched = false;
    const GroupId group = GroupOf(source);
    const bool paused = source.IsPaused();
    const float pitch = source.pitch;
    for (const AudioVoice& voice : source.Voices()) {
        if (!voice.clip) continue;
        Mirror* mirror = nullptr;
        for (Mirror& m : entry.mirrors) {
            if (!m.matched && m.clip == voice.clip.get() && m.startFrame == voice.startFrame && m.oneShot == voice.oneShot) {
                mirror = &m;
                break;
            }
        }
        const bool loop = source.loop && !voice.oneShot;
        // Mute is passed as volume 0 and not as a pause, so the mixer voice keeps moving with its
        // source.
        const VoiceSettings settings{.volume = source.mute ? 0.0f : source.Volume() * voice.volumeScale,
                                     .pan = source.PanStereo(),
                                     .pitch = pitch,
                                     .loop = loop,
                                     .paused = paused,
                                     .group = group,
                                     .startFrame = static_cast<std::int64_t>(HeardFrom(voice, pitch, loop))};
        // A voice seen for the first time gets its mirror even when it cannot start. The empty id
        // makes later mixer calls do nothing, and the mirror stops the next pass from trying the
        // same start again.
        if (!mirror) {
            auto samples = Samples(voice.clip);
            entry.mirrors.push_back(Mirror{.clip = voice.clip.get(),
                                           .startFrame = voice.startFrame,
                                           .oneShot = voice.oneShot,
                                           .voice = samples ? mixer.Play(samples, settings) : VoiceId{},
                                           .lastPosition = voice.position,
                                           .length = static_cast<double>(voice.clip->Samples()),
                                           .frequency = voice.clip->Frequency(),
                                           .matched = true});
            continue;
        }
        mirror->matched = true;
        mirror->lastPosition = voice.position;
        if (!mixer.IsActive(mirror->voice)) continue; // played out a little ahead of the frame clock
        mixer.SetVolume(mirror->voice, settings.volume);
        mixer.SetPan(mirror->voice, settings.pan);
        mixer.SetPitch(mirror->voice, settings.pitch);
        mixer.SetLoop(mirror->voice, loop);
        mixer.SetPaused(mirror->voice, paused);
        mixer.SetGroup(mirror->voice, group);
        // At pitch 0 or below the mixer holds its voice still, so a distance from the source's
        // position says nothing about a seek.
        if (pitch > 0.0f) {
            const int frequency = voice.clip->Frequency();
            const double length = voice.clip->Samples();
            const double target = HeardFrom(voice, pitch, loop);
            double drift = std::abs(static_cast<double>(mixer.SamplePosition(mirror->voice)) - target);
            // Around the loop point the plain difference is nearly a whole lap. With 48000 frames,
            // the mixer at 47900 and the target at 100, it is 47800, while the real distance is
            // 200.
            if (loop) drift = std::min(drift, length - drift);
            // The limit is a time turned into clip frames: 7200 at 48000 Hz and pitch 1, twice
            // that at pitch 2, where the same jitter covers twice the frames.
            if (drift > kSeekSeconds * frequency * pitch) {
                mixer.SetSamplePosition(mirror->voice, static_cast<std::int64_t>(target));
            }
        }
    }
    // What found no voice above has ended, been stopped or lost its clip. New mirrors were added
    // as matched, so they survive this.
    std::erase_if(entry.mirrors, [&](Mirror& m) {
        if (m.matched) return false;
        Release(m, pitch);
        return true;
    });
}

void DeviceAudioBackend::Release(Mirror& m, double pitch) {
    // A voice its source let go at the clip's end plays its last frames out; any other stops now.
    const bool nearEnd = m.lastPosition + kSeekSeconds * m.frequency * std::max(pitch, 1.0) >= m.length;
    if (nearEnd) {
        // A voice that still loops would wrap and play on with no mirror left to stop it.
        mixer.SetLoop(m.voice, false);
    } else {
        mixer.Stop(m.voice);
    }
}

std::shared_ptr<const SampleData> DeviceAudioBackend::Samples(const std::shared_ptr<const AudioClip>& clip) {
    // Clips are held weakly, so this cache does not keep them alive; the sample copies of those
    // that are gone are dropped here.
    std::erase_if(clips, [](const auto& entry) { return entry.second.clip.expired(); });
    auto found = clips.find(clip.get());
    // A new clip can sit at the address of a freed one, so the key alone does not prove a hit.
    if (found != clips.end() && found->second.clip.lock() == clip) return found->second.samples;
    auto data = std::make_shared<SampleData>();
    data->channels = clip->Channels();
    data->frequency = clip->Frequency();
    // Both factors are widened first, so the product is not limited to the range of int.
    data->samples.resize(static_cast<std::size_t>(clip->Samples()) * static_cast<std::size_t>(clip->Channels()));
    // A failure is not cached, so the next voice of this clip tries the copy again.
    if (data->samples.empty() || !clip->GetData(data->samples, 0)) return nullptr;
    // Kept at the clip's own rate, so positions stay in its frames; the mixer resamples it once.
    mixer.Prepare(data);
    // Holding the samples also keeps the mixer's resampled copy valid, since the mixer tracks its
    // source by a weak pointer.
    clips[clip.get()] = ClipCopy{clip, data};
    return data;
}

GroupId DeviceAudioBackend::GroupOf(const AudioSource& source) {
    if (!source.outputAudioMixerGroup) return kMasterGroup;
    auto owner = source.outputAudioMixerGroup->audioMixer();
    if (!owner) return kMasterGroup;
    auto found = groups.find(owner.get());
    // As with clips, the weak pointer guards against a new mixer at an old address. Links are made
    // on first use, so a group exists once a source has played through it.
    if (found != groups.end() && found->second.mixer.lock() == owner) return found->second.group;
    const GroupId group = mixer.CreateGroup(owner->Name().empty() ? "Mixer" : owner->Name());
    groups[owner.get()] = GroupLink{owner, group};
    return group;
}

DeviceAudio::DeviceAudio(World& world) : output(SdlAudioOutput::Open()) {
    if (output) {
        AudioBackend::Install(std::make_unique<DeviceAudioBackend>(output->GetMixer(), world));
        Mixer::SetOutput(&output->GetMixer());
    }
    auto microphone = std::make_unique<SdlMicrophone>();
    if (microphone->Devices().empty()) Debug::Log("no microphone found");
    SetCurrentMicrophone(std::move(microphone));
}

DeviceAudio::~DeviceAudio() {
    SetCurrentMicrophone(nullptr);
    // The backend's destructor stops its voices on the output's mixer, so it must be uninstalled
    // while the output is still open.
    if (output) AudioBackend::Install(nullptr);
    output.reset();
}

} // namespace engine
