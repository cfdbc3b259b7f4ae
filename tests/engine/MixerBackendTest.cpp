// Scene sources heard through the mixer: the device backend mirrors them frame by frame.
#include "support/TestWorld.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/mixer/DeviceAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kRate = 48000;

std::shared_ptr<AudioClip> Level(float value, float seconds, int rate = 24000) {
    auto clip = AudioClip::Create("level", static_cast<int>(seconds * static_cast<float>(rate)), 1, rate);
    std::vector<float> data(static_cast<std::size_t>(clip->Samples()), value);
    clip->SetData(data, 0);
    return clip;
}

struct Fixture {
    TestWorld w;
    Mixer mixer;
    AudioSource* source = w.Create("speaker")->AddComponent<AudioSource>();
    std::vector<float> out = std::vector<float>(2 * 800);

    explicit Fixture(int maxVoices = 128) : mixer(kRate, maxVoices) {
        AudioBackend::Install(std::make_unique<DeviceAudioBackend>(mixer, w.world()));
    }
    ~Fixture() { AudioBackend::Install(nullptr); }

    // One frame of the world and as much sound as it lasts; returns the last frame's left and right.
    std::pair<float, float> Frame() {
        w.Step();
        mixer.Render(out.data(), 800);
        return {out[out.size() - 2], out[out.size() - 1]};
    }
};

} // namespace

TEST(MixerBackend, SourcesAndOneShotsSoundWithVolumeAndPanAndStopTogether) {
    Fixture f;
    f.source->SetClip(Level(0.2f, 1.0f));
    f.source->SetVolume(0.5f);
    f.source->SetPanStereo(1.0f);
    f.source->Play();
    EXPECT_EQ(f.Frame(), std::make_pair(0.0f, 0.1f));

    f.source->PlayOneShot(Level(0.4f, 1.0f), 0.5f);
    const auto both = f.Frame();
    EXPECT_FLOAT_EQ(both.second, 0.2f);
    EXPECT_EQ(f.mixer.ActiveVoices(), 2);

    f.source->Stop();
    EXPECT_EQ(f.Frame(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(f.mixer.ActiveVoices(), 0);
}

TEST(MixerBackend, PauseSeekListenerAndDisable) {
    Fixture f;
    // A ramp whose value is the time into the clip in seconds / 2, so what is heard tells where.
    auto ramp = AudioClip::Create("ramp", 48000, 1, 24000);
    std::vector<float> data(48000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i) / 48000.0f;
    ramp->SetData(data, 0);
    f.source->SetClip(ramp);
    f.source->loop = true;
    f.source->Play();
    f.Frame();
    f.source->Pause();
    EXPECT_EQ(f.Frame(), std::make_pair(0.0f, 0.0f));
    f.source->UnPause();
    AudioListener::SetVolume(0.5f);
    const float halved = f.Frame().first;
    AudioListener::SetVolume(1.0f);
    EXPECT_NEAR(halved, 0.5f * (2.0f / 60.0f) / 2.0f, 0.003f);

    // A seek on the source moves what is heard.
    f.source->SetTime(1.5f);
    EXPECT_NEAR(f.Frame().first, (1.5f + 1.0f / 60.0f) / 2.0f, 0.01f);
    // Ordinary frames do not disturb it: the heard time runs on with the frames.
    for (int i = 0; i < 60; ++i) f.Frame();
    EXPECT_NEAR(f.out[f.out.size() - 2], std::fmod(1.5f + 61.0f / 60.0f, 2.0f) / 2.0f, 0.01f);

    f.source->SetEnabled(false);
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 0);
}

TEST(MixerBackend, GroupsCarryTheirMixersPitchBend) {
    Fixture f;
    auto mixer = AudioMixer::FromJson(R"({"name": "AudioSpeedMixer", "groups": ["Master"], "parameters": {"pitchBend": 1}})");
    ASSERT_TRUE(mixer);
    f.source->outputAudioMixerGroup = mixer->MasterGroup();
    f.source->SetClip(Level(0.5f, 1.0f));
    f.source->Play();
    mixer->SetFloat("pitchBend", 0.5f);
    f.Frame();
    const GroupId group = f.mixer.FindGroup("AudioSpeedMixer");
    ASSERT_NE(group, -1);
    EXPECT_EQ(f.mixer.GetFloat(group, "pitchBend"), 0.5f);
}

TEST(MixerBackend, AClipThatEndsIsHeardToItsLastFrame) {
    Fixture f;
    f.source->PlayOneShot(Level(0.5f, 0.1f));
    std::size_t heard = 0;
    for (int i = 0; i < 12; ++i) {
        f.Frame();
        for (std::size_t k = 0; k < f.out.size(); k += 2) heard += f.out[k] != 0.0f ? 1 : 0;
    }
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_EQ(heard, 4800u);
}

// The backend hears only the enabled sources it is told of: each way a source stops being one must let its
// voice go, and coming back (in the same frame too) must be heard again, the other sources untouched.
TEST(MixerBackend, SourcesThatLeaveAndComeBackAreReleasedAndHeardAgain) {
    Fixture f;
    auto clip = Level(0.1f, 1.0f);
    f.source->loop = true;
    f.source->SetClip(clip);
    SceneObject* panel = f.w.Create("panel");
    std::vector<AudioSource*> others;
    for (int i = 0; i < 3; ++i) {
        auto* s = f.w.Create("other", panel)->AddComponent<AudioSource>();
        s->loop = true;
        s->SetClip(clip);
        others.push_back(s);
    }
    f.source->Play();
    for (auto* s : others) s->Play();
    const float four = f.Frame().first;
    ASSERT_EQ(f.mixer.ActiveVoices(), 4);
    ASSERT_GT(four, 0.0f);

    // Off and on again within one frame (playing again on enable): the voice restarts and stays one voice.
    f.source->SetEnabled(false);
    f.source->SetEnabled(true);
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 4);
    EXPECT_NEAR(f.Frame().first, four, 1e-5f);

    // Destroyed while playing; the others go on.
    f.w->Destroy(others[0]->Owner());
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 3);
    auto* fresh = f.w.Create("fresh")->AddComponent<AudioSource>();
    fresh->PlayOneShot(clip);
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 4);

    // Its object's parent made inactive, then active again: released, then playing from its clip's start.
    panel->SetActive(false);
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 2);
    panel->SetActive(true);
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 4);
    EXPECT_NEAR(f.Frame().first, four, 1e-5f);
    EXPECT_EQ(AudioSource::EnabledSources().size(), 4u);
}

namespace {
std::vector<AudioSource*> Listed() {
    std::vector<AudioSource*> listed;
    for (const auto& source : AudioSource::EnabledSources()) listed.push_back(source.Get());
    return listed;
}
} // namespace

// Short of voices, the source enabled first is heard, and one leaving from before it does not change which.
TEST(MixerBackend, SourcesKeepTheirEnableOrderWhenOthersLeave) {
    Fixture f(1);
    std::vector<AudioSource*> made;
    for (float level : {0.2f, 0.3f, 0.4f}) {
        auto* s = f.w.Create("s")->AddComponent<AudioSource>();
        s->loop = true;
        s->SetPanStereo(-1.0f);
        s->SetClip(Level(level, 1.0f));
        made.push_back(s);
    }
    f.source->SetEnabled(false);
    for (auto* s : made) s->Play();
    EXPECT_NEAR(f.Frame().first, 0.2f, 1e-5f);
    EXPECT_EQ(f.w.CountLog(LogType::Warning, "every voice is in use"), 2);

    made[1]->SetEnabled(false);
    made[1]->SetEnabled(true);
    f.w->DestroyImmediate(made[0]->Owner());
    EXPECT_EQ(Listed(), (std::vector<AudioSource*>{made[2], made[1]}));
}

// However a scene's sources go, they leave the list and their voices; sources elsewhere play on.
TEST(MixerBackend, SourcesOfAnUnloadedSceneOrAnotherWorldAreNeverLeftBehind) {
    Fixture f;
    auto clip = Level(0.1f, 1.0f);
    auto start = [&](AudioSource* s) {
        s->loop = true;
        s->SetClip(clip);
        s->Play();
    };
    start(f.source);
    Scene* first = f.w->ActiveScene();
    Scene* extra = f.w->CreateScene("extra");
    f.w->SetActiveScene(extra);
    SceneObject* parent = f.w.Create("root");
    for (int i = 0; i < 3; ++i) {
        parent = f.w.Create("child", parent);
        start(parent->AddComponent<AudioSource>());
    }
    f.w->SetActiveScene(first);
    f.Frame();
    ASSERT_EQ(f.mixer.ActiveVoices(), 4);

    f.w->UnloadScene(extra);
    EXPECT_EQ(Listed(), std::vector<AudioSource*>{f.source});
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 1);

    {
        TestWorld other; // torn down with its source enabled and playing
        start(other.Create("elsewhere")->AddComponent<AudioSource>());
        f.Frame();
        EXPECT_EQ(f.mixer.ActiveVoices(), 1);
    }
    EXPECT_EQ(Listed(), std::vector<AudioSource*>{f.source});
    f.Frame();
    EXPECT_EQ(f.mixer.ActiveVoices(), 1);
}
