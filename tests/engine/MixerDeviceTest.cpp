// The output device through SDL's disk driver: what the mixer renders lands in the driver's file.
#include "engine/mixer/DeviceAudioBackend.h"
#include "engine/mixer/SdlAudioOutput.h"

#include "support/TestWorld.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

TEST(MixerDevice, DiskDriverReceivesTheMix) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("mixer-out-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::size_t frames = 0;
    {
        auto output = SdlAudioOutput::Open(48000, 512);
        ASSERT_TRUE(output);
        Mixer& mixer = output->GetMixer();
        auto clip = std::make_shared<SampleData>();
        clip->frequency = output->Rate();
        frames = static_cast<std::size_t>(output->Rate() / 10);
        clip->samples.assign(frames, 0.5f);
        const VoiceId voice = mixer.Play(clip, {.pan = 1.0f});
        ASSERT_TRUE(voice);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer.IsActive(voice) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(mixer.IsActive(voice));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    float pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) {
        written.push_back(pair[0]);
        written.push_back(pair[1]);
    }
    std::filesystem::remove(file);
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < written.size(); i += 2) {
        if (written[i + 1] == 0.5f) {
            ++loud;
            EXPECT_EQ(written[i], 0.0f);
        }
    }
    EXPECT_EQ(loud, frames);
}

// A machine without a sound device: one line of ours, the app's clock on SDL's silent driver, and the
// library's own complaints kept off the terminal.
TEST(MixerDevice, NoSoundDeviceSaysSoOnceAndRunsSilently) {
    testing_support::TestWorld world;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    world.ClearLog();
    {
        DeviceAudio audio(world.world());
        EXPECT_TRUE(audio.HasOutput());
    }
    ::unsetenv("SDL_AUDIODRIVER");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    std::vector<std::string> shown;
    for (const auto& entry : world.Log())
        if (entry.type != LogType::Verbose) shown.push_back(entry.message);
    // The silent driver offers a silent default microphone, so nothing more is said about capture.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "no sound device; sound is off");
    EXPECT_GE(world.CountLog(LogType::Verbose, "no-such-driver"), 1);
}
