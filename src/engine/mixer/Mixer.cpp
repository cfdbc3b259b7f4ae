/*
 * Mixes clip voices and live streams into one stereo signal. Play brings a clip to the device rate
 * and claims a slot from a fixed table; Render then adds each voice and stream into the buffer of
 * its group, applies the groups' pitch bends, sums them into the master and scales and clamps the
 * result. A voice goes from free to active to ended, and becomes free again only when collected,
 * which keeps the release of clips off the audio thread. One lock guards the voices, groups,
 * streams and listener volume, while the cache of resampled clips belongs to the main thread
 * alone.
 */
#include "engine/mixer/Mixer.h"

#include "engine/core/Debug.h"
#include "engine/mixer/AudioStream.h"
#include "engine/mixer/PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kPitchBend = "pitchBend";
Mixer* outputMixer = nullptr;
} // namespace

std::unique_ptr<Mixer::Group> Mixer::MakeGroup(std::string_view name) {
    auto group = std::make_unique<Group>();
    group->name = std::string(name);
    // Full block size from the start (1024 values), so rendering never has to grow it.
    group->buffer.assign(static_cast<std::size_t>(kBlockFrames * kChannels), 0.0f);
    return group;
}

Mixer::Mixer(int rate, int maxVoices) : deviceRate(std::max(1, rate)) {
    // The table never changes size afterwards, so a slot number stays valid for the mixer's life.
    voices.resize(static_cast<std::size_t>(std::max(1, maxVoices)));
    // Must be the first group: its index is the master's id.
    groups.push_back(MakeGroup("Master"));
    streams.reserve(kMaxStreams);
}

Mixer::~Mixer() {
    // Another mixer may have become the output since, and that one is left in place.
    if (outputMixer == this) outputMixer = nullptr;
}

Mixer* Mixer::Output() {
    return outputMixer;
}

void Mixer::SetOutput(Mixer* mixer) {
    outputMixer = mixer;
}

bool Mixer::AddStream(std::shared_ptr<AudioStream> stream) {
    if (!stream) return false;
    std::lock_guard guard(lock);
    // Closed streams give up their places before the limit is checked.
    CollectLocked();
    if (streams.size() >= static_cast<std::size_t>(kMaxStreams)) {
        Debug::LogWarning("Mixer: every streaming voice is in use; the stream is not heard");
        return false;
    }
    streams.push_back(std::move(stream));
    return true;
}

int Mixer::ActiveStreams() const {
    std::lock_guard guard(lock);
    return static_cast<int>(std::count_if(streams.begin(), streams.end(), [](const auto& s) { return !s->Closed(); }));
}

std::shared_ptr<const SampleData> Mixer::Prepare(const std::shared_ptr<const SampleData>& clip) {
    if (!clip || clip->frequency == deviceRate) return clip;
    // Dropping a copy here does not cut off a playing voice, which holds its own reference.
    std::erase_if(prepared, [](const auto& entry) { return entry.second.source.expired(); });
    auto found = prepared.find(clip.get());
    // The address may belong to newer sample data by now, so the source itself is compared.
    if (found != prepared.end() && found->second.source.lock() == clip) return found->second.atDeviceRate;
    auto resampled = std::make_shared<const SampleData>(Resample(*clip, deviceRate));
    prepared[clip.get()] = Prepared{clip, resampled};
    return resampled;
}

VoiceId Mixer::Play(const std::shared_ptr<const SampleData>& clip, const VoiceSettings& settings) {
    if (!clip || clip->Frames() == 0 || clip->channels <= 0) {
        Debug::LogWarning("Mixer: cannot play an empty clip");
        return {};
    }
    // Resampling can take long, so it runs before the lock is taken and the audio thread does not
    // wait for it.
    auto ready = Prepare(clip);
    std::lock_guard guard(lock);
    CollectLocked();
    auto free = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.state == VoiceState::Free; });
    if (free == voices.end()) {
        Debug::LogWarning("Mixer: every voice is in use; the clip does not play");
        return {};
    }
    Voice& v = *free;
    v.clip = std::move(ready);
    v.sourceRate = clip->frequency > 0 ? clip->frequency : deviceRate;
    // Positions count device-rate frames: a start at frame 44100 of a 44100 Hz clip becomes 48000
    // on a 48000 Hz device. A start past the end is left as it is; MixVoice wraps it for a loop
    // and otherwise ends the voice.
    v.position = static_cast<double>(std::max<std::int64_t>(0, settings.startFrame)) * deviceRate / v.sourceRate;
    v.settings = settings;
    // RenderBlock indexes the groups with this value unchecked, so an unknown id is turned into
    // the master here.
    v.settings.group = settings.group >= 0 && static_cast<std::size_t>(settings.group) < groups.size() ? settings.group
                                                                                                : kMasterGroup;
    v.generation = nextGeneration++;
    // Generation 0 marks an empty id, so the counter skips it when it wraps around.
    if (nextGeneration == 0) nextGeneration = 1;
    v.state = VoiceState::Active;
    return VoiceId{static_cast<std::uint32_t>(free - voices.begin()), v.generation};
}

// Needs the lock held. An old id stops matching once its slot is reused: after slot 3 goes from
// generation 7 to 12, the id {3, 7} finds nothing.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id || id.slot >= voices.size()) return nullptr;
    Voice& v = voices[id.slot];
    return v.generation == id.generation && v.state == VoiceState::Active ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

void Mixer::Stop(VoiceId id) {
    // Only marked: the slot cannot be taken again until a collection has released its clip.
    Change(id, [](Voice& v) { v.state = VoiceState::Ended; });
}

bool Mixer::IsActive(VoiceId id) const {
    return Read(id, false, [](const Voice&) { return true; });
}

bool Mixer::IsPlaying(VoiceId id) const {
    return Read(id, false, [](const Voice& v) { return !v.settings.paused; });
}

bool Mixer::IsPaused(VoiceId id) const {
    return Read(id, false, [](const Voice& v) { return v.settings.paused; });
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    Change(id, [&](Voice& v) { v.settings.paused = paused; });
}

void Mixer::SetVolume(VoiceId id, float volume) {
    Change(id, [&](Voice& v) { v.settings.volume = volume; });
}

void Mixer::SetPan(VoiceId id, float pan) {
    Change(id, [&](Voice& v) { v.settings.pan = pan; });
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    Change(id, [&](Voice& v) { v.settings.pitch = pitch; });
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    Change(id, [&](Voice& v) { v.settings.loop = loop; });
}

void Mixer::SetGroup(VoiceId id, GroupId group) {
    Change(id, [&](Voice& v) {
        // An unknown group leaves the voice where it is, whereas Play would send it to the master.
        if (group >= 0 && static_cast<std::size_t>(group) < groups.size()) v.settings.group = group;
    });
}

std::int64_t Mixer::SamplePosition(VoiceId id) const {
    return Read(id, std::int64_t{0}, [&](const Voice& v) {
        // Converting a frame to the device rate and back can land a hair below the whole number,
        // and floor would then report the frame before. The small addend absorbs that.
        return static_cast<std::int64_t>(std::floor(v.position * v.sourceRate / deviceRate + 1e-9));
    });
}

void Mixer::SetSamplePosition(VoiceId id, std::int64_t frame) {
    Change(id, [&](Voice& v) {
        // The length is in device-rate frames, like the position. Moved to the very end, a looping
        // voice wraps to 0 when next mixed, and any other ends.
        v.position = std::clamp(static_cast<double>(frame) * deviceRate / v.sourceRate, 0.0,
                                static_cast<double>(v.clip->Frames()));
    });
}

double Mixer::Time(VoiceId id) const {
    // The clip is stored at the device rate, so frame 24000 at 48000 Hz is 0.5 s into it whatever
    // the pitch.
    return Read(id, 0.0, [&](const Voice& v) { return v.position / deviceRate; });
}

void Mixer::SetTime(VoiceId id, double seconds) {
    Change(id, [&](Voice& v) { v.position = std::clamp(seconds * deviceRate, 0.0, static_cast<double>(v.clip->Frames())); });
}

int Mixer::ActiveVoices() const {
    std::lock_guard guard(lock);
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.state == VoiceState::Active; }));
}

GroupId Mixer::CreateGroup(std::string_view name) {
    std::lock_guard guard(lock);
    // Groups are never removed or reordered, so an index serves as a lasting id. Asking for
    // "Master" returns the master itself.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->name == name) return static_cast<GroupId>(i);
    }
    groups.push_back(MakeGroup(name));
    return static_cast<GroupId>(groups.size() - 1);
}

GroupId Mixer::FindGroup(std::string_view name) const {
    std::lock_guard guard(lock);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->name == name) return static_cast<GroupId>(i);
    }
    return -1;
}

bool Mixer::SetFloat(GroupId id, std::string_view name, float value) {
    std::lock_guard guard(lock);
    if (id < 0 || static_cast<std::size_t>(id) >= groups.size()) return false;
    Group& g = *groups[static_cast<std::size_t>(id)];
    auto found = g.parameters.find(name);
    if (found == g.parameters.end()) {
        // The value is kept as given, before the check below, so GetFloat returns a bend of 0 as 0
        // although it acts as 1.
        g.parameters.emplace(std::string(name), value);
    } else {
        found->second = value;
    }
    // A speed of 0 upstream gives a bend of 1/0; a bend that is no factor at all is off.
    if (name == kPitchBend && !(std::isfinite(value) && value > 0.0f)) value = 1.0f;
    if (name == kPitchBend && value != g.pitchBend) {
        // A running shifter only retunes, so a slider moving every frame plays on without a gap.
        if (value != 1.0f) {
            // Made on the first real bend and kept from then on, so the allocation happens here
            // and not in Render.
            if (!g.shifter) g.shifter = std::make_unique<PitchShifter>(deviceRate, kChannels, kBlockFrames);
            // At a bend of 1 the shifter is not fed, so coming from there it starts afresh.
            if (g.pitchBend == 1.0f) {
                g.shifter->Reset(value);
            } else {
                g.shifter->SetPitch(value);
            }
        }
        g.pitchBend = value;
    }
    return true;
}

std::optional<float> Mixer::GetFloat(GroupId id, std::string_view name) const {
    std::lock_guard guard(lock);
    if (id < 0 || static_cast<std::size_t>(id) >= groups.size()) return std::nullopt;
    const auto& params = groups[static_cast<std::size_t>(id)]->parameters;
    auto found = params.find(name);
    // A parameter that was never set has no value, and that includes "pitchBend", which then acts
    // as 1.
    if (found == params.end()) return std::nullopt;
    return found->second;
}

void Mixer::SetListenerVolume(float volume) {
    std::lock_guard guard(lock);
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::ListenerVolume() const {
    std::lock_guard guard(lock);
    return listenerVolume;
}

void Mixer::Collect() {
    std::lock_guard guard(lock);
    CollectLocked();
}

// Needs the lock held. Rendering only marks voices as ended, so this is where their references to
// clips are dropped.
void Mixer::CollectLocked() {
    std::erase_if(streams, [](const std::shared_ptr<AudioStream>& s) { return s->Closed(); });
    for (Voice& v : voices) {
        if (v.state == VoiceState::Ended) {
            v.clip.reset();
            v.state = VoiceState::Free;
        }
    }
}

void Mixer::Render(float* out, int frames) {
    // Held across all blocks of the call, so no change from another thread lands between them.
    std::lock_guard guard(lock);
    while (frames > 0) {
        // A request for 1200 frames is mixed as 512, 512 and 176.
        const int block = std::min(frames, kBlockFrames);
        RenderBlock(out, block);
        out += static_cast<std::ptrdiff_t>(block) * kChannels;
        frames -= block;
    }
}

void Mixer::RenderBlock(float* out, int frames) {
    const auto values = static_cast<std::size_t>(frames * kChannels);
    for (auto& g : groups) std::fill_n(g->buffer.begin(), values, 0.0f);
    for (Voice& v : voices) {
        if (v.state == VoiceState::Active && !v.settings.paused) {
            MixVoice(v, groups[static_cast<std::size_t>(v.settings.group)]->buffer.data(), frames);
        }
    }
    for (const auto& s : streams) {
        // A closed stream stays in the list until the next collection, so it is passed over here.
        if (s->Closed()) continue;
        if (s->Paused()) {
            // Reading 0 frames lets a discard take effect during the pause, while the frames
            // written after it wait.
            s->Read(nullptr, 0, 0.0f);
            continue;
        }
        const int g = s->Group();
        // Any thread may set a stream's group to any number, so it is checked at each block.
        const std::size_t group = g >= 0 && static_cast<std::size_t>(g) < groups.size() ? static_cast<std::size_t>(g) : 0;
        // A muted stream is still read, at gain 0, so its ring drains and it stays in time.
        s->Read(groups[group]->buffer.data(), frames, s->Muted() ? 0.0f : s->Volume());
    }
    float* master = groups[kMasterGroup]->buffer.data();
    // Master last: it shifts what every other group fed into it.
    for (std::size_t i = groups.size(); i-- > 0;) {
        Group& g = *groups[i];
        // At a bend of 1 the shifter is bypassed. A sound in a bent group under a bent master is
        // shifted by both.
        if (g.shifter && g.pitchBend != 1.0f) g.shifter->Process(g.buffer.data(), frames);
        // The master's own buffer is the sum, and adding it to itself would double the mix.
        if (i != kMasterGroup) {
            for (std::size_t k = 0; k < values; ++k) master[k] += g.buffer[k];
        }
    }
    // Groups can add up beyond full scale, so the limit is applied once, after the listener's
    // gain.
    for (std::size_t k = 0; k < values; ++k) out[k] = std::clamp(master[k] * listenerVolume, -1.0f, 1.0f);
}

void Mixer::MixVoice(Voice& v, float* into, int frames) {
    const SampleData& clip = *v.clip;
    const std::int64_t length = clip.Frames();
    const auto ch = static_cast<std::size_t>(clip.channels);
    const bool loop = v.settings.loop;
    const float volume = std::max(0.0f, v.settings.volume);
    const float pan = std::isfinite(v.settings.pan) ? std::clamp(v.settings.pan, -1.0f, 1.0f) : 0.0f;
    // Pan only ever lowers the far side: volume 0.8 at pan 0.5 gives 0.4 on the left and 0.8 on
    // the right.
    const float gainL = volume * std::min(1.0f, 1.0f - pan);
    const float gainR = volume * std::min(1.0f, 1.0f + pan);
    // The clip is already at the device rate, so the pitch is the step itself: at 1.5 the
    // positions read are 0, 1.5, 3 and so on.
    const double step = std::max(0.0f, v.settings.pitch);
    // The voice stays active and keeps its place until the pitch rises again.
    if (step == 0.0) return;
    const float* data = clip.samples.data();
    // A mono clip has one value per frame, which then serves both sides.
    const std::size_t right = ch > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= static_cast<double>(length)) {
            if (!loop) {
                v.state = VoiceState::Ended;
                return;
            }
            // The remainder keeps the fraction, so a loop does not slip: with 1000 frames, 1000.5
            // goes on at 0.5. It also covers a step longer than the clip.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        const auto i0 = static_cast<std::int64_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(i0));
        // The last frame blends into the first when looping; -1 means there is no next frame. At
        // 999.25 of 1000, a loop gives three quarters of the last frame plus a quarter of frame 0.
        const std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : -1);
        const float* a = data + static_cast<std::size_t>(i0) * ch;
        float l = a[0];
        float r = a[right];
        if (i1 >= 0) {
            const float* b = data + static_cast<std::size_t>(i1) * ch;
            l += (b[0] - l) * frac;
            r += (b[right] - r) * frac;
        } else {
            // With nothing to follow, the last frame fades towards silence: at 999.25 it sounds at
            // three quarters.
            l -= l * frac;
            r -= r * frac;
        }
        into[2 * i] += l * gainL;
        into[2 * i + 1] += r * gainR;
        v.position += step;
        // Checked right after the step as well, so a voice whose last frame closes a block reads
        // as ended at once and not a block later.
        if (!loop && v.position >= static_cast<double>(length)) {
            v.state = VoiceState::Ended;
            return;
        }
    }
}

} // namespace engine
