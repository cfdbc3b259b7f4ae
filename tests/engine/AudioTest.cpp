/*
 * Tests clips, the sources that play them, and mixers with named parameters. Source tests use
 * short generated tones and step the world by fixed times, so play positions can be worked out by
 * hand. Decoding is tested on files encoded on the spot, and loading on a temporary content
 * folder. The last test repeats basic playback through the reflection registry, where members are
 * found by name.
 */
#include "support/TestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// At the default rate one frame is one millisecond. The length is rounded, not cut, so a float
// product just under a whole number loses no frame. The duration must give at least one frame,
// because Create returns null for zero and the result is used unchecked.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 1000, int channels = 1) {
    auto clip = AudioClip::Create("tone", static_cast<int>(std::lround(seconds * static_cast<float>(rate))), channels, rate);
    std::vector<float> data(static_cast<std::size_t>(clip->Samples() * channels));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i % 100) / 100.0f;
    clip->SetData(data, 0);
    return clip;
}

// The world is declared first because the source is created in it.
struct Fixture {
    TestWorld w;
    AudioSource* source = w.Create("speaker")->AddComponent<AudioSource>();
};

TEST(AudioSource, PlaysOnRealTimeUntilTheClipEndsAndPausesOnlyWhenTold) {
    Fixture f;
    f.source->SetClip(Tone(1.0f));
    EXPECT_FALSE(f.source->IsPlaying());
    f.source->Play();
    EXPECT_TRUE(f.source->IsPlaying());
    // 25 steps of 0.02 s put the position at 0.5 s.
    f.w.Steps(25, 0.02);
    EXPECT_NEAR(f.source->Time(), 0.5f, 1e-3);

    Time::SetTimeScale(0); // the pause service stops scaled time but pauses sources itself
    f.w.Steps(10, 0.02);
    EXPECT_NEAR(f.source->Time(), 0.7f, 1e-3);
    f.source->Pause();
    EXPECT_FALSE(f.source->IsPlaying());
    f.w.Steps(100, 0.02);
    EXPECT_NEAR(f.source->Time(), 0.7f, 1e-3);
    Time::SetTimeScale(1);
    f.source->UnPause();
    EXPECT_TRUE(f.source->IsPlaying());
    // From 0.7 s this reaches 0.98 s, just short of the end; the next two steps reach 1.02 s,
    // which ends playback and puts the position back to 0.
    f.w.Steps(14, 0.02);
    EXPECT_TRUE(f.source->IsPlaying());
    f.w.Steps(2, 0.02);
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_EQ(f.source->Time(), 0);
}

TEST(AudioSource, LoopAndPitchAndStop) {
    Fixture f;
    f.source->SetClip(Tone(0.5f));
    f.source->loop = true;
    f.source->pitch = 2;
    f.source->Play();
    f.w.Steps(40, 0.02); // 0.8 s at double speed: 3.2 passes
    EXPECT_TRUE(f.source->IsPlaying());
    // 0.8 s at pitch 2 covers 1.6 s of sound; less three full passes of 0.5 s, that leaves 0.1 s.
    EXPECT_NEAR(f.source->Time(), 0.1f, 1e-3);
    f.source->Stop();
    EXPECT_FALSE(f.source->IsPlaying());
    f.source->Play(); // no clip change: starts over
    f.source->SetTime(0.25f);
    EXPECT_NEAR(f.source->Time(), 0.25f, 1e-3);
}

TEST(AudioSource, OneShotsOverlapAndKeepTheClip) {
    Fixture f;
    auto music = Tone(1.0f);
    auto blip = Tone(0.2f);
    f.source->SetClip(music);
    f.source->Play();
    f.w.Step(0.1);
    f.source->PlayOneShot(blip);
    f.source->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(f.source->Clip(), music);
    // One voice for the clip and one for each one-shot: the same clip may sound twice at once.
    EXPECT_EQ(f.source->Voices().size(), 3u);
    // 0.3 s outlasts the 0.2 s blips, while the clip moves from 0.1 s to 0.4 s.
    f.w.Steps(3, 0.1);
    EXPECT_EQ(f.source->Voices().size(), 1u); // the one-shots ended, the clip plays on
    EXPECT_NEAR(f.source->Time(), 0.4f, 1e-3);

    f.source->Stop();
    f.source->PlayOneShot(blip); // a one-shot alone makes the source play
    EXPECT_TRUE(f.source->IsPlaying());
    // Time reports the source's own clip, so a one-shot does not move it.
    EXPECT_EQ(f.source->Time(), 0);
    f.source->Play(); // restarting the own clip leaves the one-shot
    EXPECT_EQ(f.source->Voices().size(), 2u);
    // The new clip is the very one the one-shot is playing, yet that voice goes on: voices are
    // told apart by their kind, not by their clip.
    f.source->SetClip(blip); // another clip stops the own playback only
    EXPECT_EQ(f.source->Voices().size(), 1u);
    EXPECT_TRUE(f.source->Voices()[0].oneShot);
}

TEST(AudioSource, EnableAndDisableAndClampedSettings) {
    Fixture f;
    f.source->SetClip(Tone(1.0f));
    f.source->SetVolume(-0.5f);
    EXPECT_EQ(f.source->Volume(), 0);
    f.source->SetVolume(3);
    EXPECT_EQ(f.source->Volume(), 1);
    f.source->SetPanStereo(-2);
    EXPECT_EQ(f.source->PanStereo(), -1);

    f.source->Owner()->SetActive(false);
    EXPECT_FALSE(f.source->IsPlaying());
    // Play is never called in this test; playOnAwake starts the source, and it does so on every
    // enable, not just the first.
    f.source->Owner()->SetActive(true); // plays on enable
    EXPECT_TRUE(f.source->IsPlaying());
    f.source->playOnAwake = false;
    // Disabling ends the playback, and with playOnAwake off nothing starts it again.
    f.source->SetEnabled(false);
    f.source->SetEnabled(true);
    EXPECT_FALSE(f.source->IsPlaying());
}

TEST(AudioClip, DataWrapsRoundTheEnd) {
    TestWorld w;
    auto clip = AudioClip::Create("rec", 4, 2, 8000);
    ASSERT_TRUE(clip);
    // 4 frames at 8000 per second; the channel count does not enter into it.
    EXPECT_FLOAT_EQ(clip->Length(), 0.0005f);
    const float in[] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(clip->SetData(in, 3)); // frame 3, then frames 0 and 1
    float out[8];
    EXPECT_TRUE(clip->GetData(out, 0));
    // Frame 3 holds 1, 2, frame 0 holds 3, 4 and frame 1 holds 5, 6. Frame 2 was not written and
    // stays 0.
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{3, 4, 5, 6, 0, 0, 1, 2}));
    // Offsets run from 0 to 3 for four frames. Only the data wraps; an offset outside that range
    // is refused.
    EXPECT_FALSE(clip->GetData(out, 4));
    EXPECT_FALSE(clip->SetData(in, -1));

    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 1, 0), nullptr);
    EXPECT_EQ(w.CountLog(LogType::Error, "AudioClip bad"), 2);
}

// Writes a clip with the codec library, so the decoder reads real encoder output of each format.
std::string Encode(const std::filesystem::path& dir, const char* file, int format, int channels, int rate, int frames) {
    const auto path = (dir / file).string();
    // The library reads the format from this struct when writing, so it is zeroed and filled in
    // before the open.
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_TRUE(out) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    // Counts frames, not single samples, hence the frame count without the channels.
    sf_writef_float(out, data.data(), frames);
    // Closing completes the file, so it must happen before the path is handed to a decoder.
    sf_close(out);
    return path;
}

TEST(AudioClip, DecodesWavOggAndFlac) {
    TestWorld w;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        int format;
        int channels;
    };
    for (const Case& c : {Case{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
                          Case{"b.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
                          Case{"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2}}) {
        SCOPED_TRACE(c.file);
        const auto path = Encode(dir, c.file, c.format, c.channels, 22050, 11025);
        auto clip = AudioClip::LoadFile(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), std::string(c.file).substr(0, 1));
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Samples(), 11025);
        EXPECT_NEAR(clip->Length(), 0.5f, 1e-4);
        float first[4];
        clip->GetData(first, 100);
        // The encoded sine runs over the interleaved samples, so the first sample of frame 100 has
        // index 100 * channels. The tolerance leaves room for Vorbis, which is lossy.
        EXPECT_NEAR(first[0], 0.5f * std::sin(100.0f * static_cast<float>(c.channels) * 0.05f), 0.02f);
    }

    // Begins like a WAV file but has no format or sample data, so recognising the header is not
    // enough.
    const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AudioClip::Decode(junk, "junk"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile((dir / "missing.wav").string()), nullptr);
    // One error for the junk and one for the missing file.
    EXPECT_EQ(w.CountLog(LogType::Error), 2);
    std::filesystem::remove_all(dir);
}

TEST(AudioMixer, GroupsAndExposedParameters) {
    TestWorld w;
    // The value of "bad" is a string, so it does not become a parameter, and the rest of the mixer
    // still loads.
    auto mixer = AudioMixer::FromJson(R"({"name": "AudioSpeedMixer", "groups": ["Master", "Voice"],
                                          "parameters": {"pitchBend": 1.0, "bad": "x"}})");
    ASSERT_TRUE(mixer);
    std::shared_ptr<AudioMixerGroup> voice = mixer->FindGroup("Voice");
    ASSERT_TRUE(voice);
    EXPECT_EQ(mixer->MasterGroup()->Name(), "Master");
    EXPECT_EQ(mixer->FindGroup("Drums"), nullptr);

    float v = 0;
    EXPECT_TRUE(voice->audioMixer()->SetFloat("pitchBend", 0.5f));
    EXPECT_TRUE(mixer->GetFloat("pitchBend", v));
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Clearing drops the 0.5 set above and brings back the value from the JSON, not 0.
    EXPECT_TRUE(mixer->ClearFloat("pitchBend"));
    EXPECT_TRUE(mixer->GetFloat("pitchBend", v));
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(mixer->SetFloat("bad", 1));
    EXPECT_FALSE(mixer->GetFloat("volume", v));
    EXPECT_EQ(w.CountLog(LogType::Warning, "bad"), 1);

    // A group keeps its mixer alive.
    mixer.reset();
    EXPECT_EQ(voice->audioMixer()->Name(), "AudioSpeedMixer");
    EXPECT_EQ(AudioMixer::FromJson("[]"), nullptr);
    // Without a list of groups a mixer still has one.
    EXPECT_EQ(AudioMixer::FromJson("{}")->GroupCount(), 1);
}

TEST(Audio, ClipsAndMixerGroupsLoadAsResourcesAndMixersAreShared) {
    TestWorld w;
    const auto root = w.TempFolder() / "content";
    std::filesystem::create_directories(root / "Resources" / "sound");
    Encode(root / "Resources" / "sound", "A.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
    Files::WriteText(root / "Resources" / "AudioSpeedMixer.json", R"({"parameters": {"pitchBend": 1}})");
    Folders::SetContent(root);
    auto clip = Resources::Load<AudioClip>("sound/A");
    // The name is that of the mixer's file; asking for a group gives its master group.
    auto group = Resources::Load<AudioMixerGroup>("AudioSpeedMixer");
    auto again = Resources::Load<AudioMixerGroup>("AudioSpeedMixer");
    // Scene files name them the same way.
    using engine::reflect::TypeOf;
    // In scene data a clip is a string with its resource name, which the type's FromJson turns
    // into the loaded clip.
    auto named = engine::reflect::FromValue<std::shared_ptr<AudioClip>>(TypeOf<AudioClip>()->FromJson(Json("sound/A")));
    w.ClearLog();
    EXPECT_TRUE(TypeOf<AudioClip>()->FromJson(Json("sound/Nothing")).IsNone());
    EXPECT_EQ(w.CountLog(LogType::Warning, "sound/Nothing"), 1);
    // An empty value means no clip and is no mistake, unlike the unknown name above, which warns.
    // A number is the wrong kind of data and throws.
    EXPECT_TRUE(TypeOf<AudioClip>()->FromJson(Json()).IsNone());
    EXPECT_THROW(TypeOf<AudioMixerGroup>()->FromJson(Json(3)), engine::reflect::ConversionError);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Samples(), 800);

    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "A");
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-6);
    ASSERT_TRUE(group && again);
    EXPECT_EQ(group->Name(), "Master");
    // Set through one group and read through the other: both loads must lead to the same mixer.
    group->audioMixer()->SetFloat("pitchBend", 0.25f);
    float v = 0;
    EXPECT_TRUE(again->audioMixer()->GetFloat("pitchBend", v));
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(Audio, SourcesAreReachedByNameThroughTheRegistry) {
    using namespace engine::reflect;
    Fixture f;
    const Type* type = Registry::Find("AudioSource");
    ASSERT_TRUE(type);
    Value self = Value::FromObject(f.source, type);
    auto music = Tone(1.0f);
    // Clip is registered as a property and loop as a plain field, so they are found by different
    // lookups.
    type->FindProperty("Clip")->Set(self, ToValue(music));
    type->FindField("loop")->Set(self, Value(true));
    type->FindMethodWithoutParameters("Play")->Invoke(self, {});
    const Value blip = ToValue(Tone(0.1f));
    // The lookup goes by parameter type as well as name, and only the clip is passed, without a
    // volume.
    type->FindMethodWithParameter("PlayOneShot", TypeOf<AudioClip>())->Invoke(self, std::span<const Value>(&blip, 1));
    EXPECT_EQ(f.source->Clip(), music);
    EXPECT_TRUE(f.source->loop);
    // The looping music and the one-shot.
    EXPECT_EQ(f.source->Voices().size(), 2u);
    EXPECT_TRUE(type->FindProperty("IsPlaying")->Get(self).AsBool());

    auto mixer = AudioMixer::FromJson(R"({"parameters": {"pitchBend": 1}})");
    Value m = ToValue(mixer);
    const Value args[] = {Value(std::string("pitchBend")), Value(0.5f)};
    EXPECT_TRUE(m.GetType()->FindMethodByName("SetFloat")->Invoke(m, args).AsBool());
    // Reading from the original pointer shows that the Value refers to the same mixer and not to a
    // copy.
    float v = 0;
    mixer->GetFloat("pitchBend", v);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

} // namespace
