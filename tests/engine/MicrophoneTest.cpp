// The microphone's rings, through the fake device a test advances and through SDL's disk driver.
#include "engine/microphone/FakeMicrophone.h"
#include "engine/microphone/SdlMicrophone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Records a signal whose values identify their frames, then checks where those values land in the
// ring. Ramp gives the fake device that signal, repeating after 16000 frames, and a scaled copy of
// it fills the file that SDL's disk driver plays back as input. The fake moves only when a test
// advances it, so positions there are exact, while the SDL microphone runs in real time and has to
// be polled. Both go through the same order of calls: Start makes the ring, Position and Read look
// into it, End drops it.
float Ramp(std::int64_t frame) {
    return static_cast<float>(frame % 16000) / 16000.0f;
}

} // namespace

TEST(Microphone, LoopingRingWrapsAndReadsAcrossItsEnd) {
    FakeMicrophone mic;
    mic.SetSignal(Ramp);
    const std::string device = mic.Devices().at(0);
    EXPECT_EQ(mic.Caps(device), (RateRange{0, 0}));
    ASSERT_TRUE(mic.Start(device, 16000, true, 1));
    EXPECT_EQ(mic.Length(device), 16000);
    EXPECT_TRUE(mic.IsRecording(device));

    mic.Advance(device, 15000);
    EXPECT_EQ(mic.Position(device), 15000);
    mic.Advance(device, 2500);
    // 15000 + 2500 = 17500 frames written, and 17500 - 16000 leaves the write position at 1500 in
    // the second pass.
    EXPECT_EQ(mic.Position(device), 1500);

    // 15500..15999 are the first pass, 0..1499 the second, each slot holding its newest frame.
    std::vector<float> window(1000);
    ASSERT_TRUE(mic.Read(device, window, 15500));
    EXPECT_FLOAT_EQ(window[0], Ramp(15500));
    EXPECT_FLOAT_EQ(window[499], Ramp(15999));
    EXPECT_FLOAT_EQ(window[500], Ramp(16000));
    EXPECT_FLOAT_EQ(window[999], Ramp(16499));
    // Offsets outside the ring wrap into it.
    std::vector<float> same(1000);
    // 15500 - 48000 = -32500, a negative offset that comes back to 15500 after three ring lengths,
    // so the wrap must not keep the sign of a plain remainder.
    ASSERT_TRUE(mic.Read(device, same, 15500 - 3 * 16000));
    EXPECT_EQ(same, window);

    mic.End(device);
    EXPECT_FALSE(mic.IsRecording(device));
    EXPECT_EQ(mic.Position(device), 0);
    EXPECT_FALSE(mic.Read(device, window, 0));
}

TEST(Microphone, OneShotRingStopsWhenFullAndAdvanceSecondsKeepsFractions) {
    FakeMicrophone mic;
    mic.SetSignal([](std::int64_t) { return 0.25f; });
    ASSERT_TRUE(mic.Start("", 44100, false, 1));
    EXPECT_EQ(mic.RecordingRate(""), 44100);
    // Each step is 44100 / 64 = 689.0625 frames. Dropping the fraction each time would give 64 *
    // 689 = 44096, four frames short of a full ring, and the recording would still be running.
    for (int frame = 0; frame < 64; ++frame) mic.AdvanceSeconds("", 1.0 / 64.0);
    // A full one-shot ring reports its length as the position instead of wrapping to 0, and its
    // samples stay readable after recording stops.
    EXPECT_EQ(mic.Position(""), 44100);
    EXPECT_FALSE(mic.IsRecording(""));
    std::vector<float> tail(4);
    ASSERT_TRUE(mic.Read("", tail, 44096));
    EXPECT_EQ(tail, std::vector<float>(4, 0.25f));
}

TEST(Microphone, DevicesCapsAndRefusals) {
    FakeMicrophone mic;
    mic.AddDevice("Headset", {44100, 48000});
    EXPECT_EQ(mic.Devices(), (std::vector<std::string>{"Fake Microphone", "Headset"}));
    EXPECT_EQ(mic.Caps("Headset"), (RateRange{44100, 48000}));
    EXPECT_FALSE(mic.Start("Nowhere", 16000, true, 1));
    EXPECT_FALSE(mic.Start("Headset", 0, true, 1));
    EXPECT_FALSE(mic.IsRecording("Nowhere"));

    // Starting again replaces the recording with a fresh ring at the new rate.
    ASSERT_TRUE(mic.Start("Headset", 16000, true, 1));
    mic.Advance("Headset", 100);
    ASSERT_TRUE(mic.Start("Headset", 48000, true, 1));
    EXPECT_EQ(mic.Position("Headset"), 0);
    EXPECT_EQ(mic.Length("Headset"), 48000);

    mic.ClearDevices();
    EXPECT_TRUE(mic.Devices().empty());
    EXPECT_FALSE(mic.Start("", 16000, true, 1));
}

TEST(Microphone, CurrentMicrophoneIsDevicelessUntilOneIsInstalled) {
    EXPECT_TRUE(CurrentMicrophone().Devices().empty());
    EXPECT_FALSE(CurrentMicrophone().Start("", 16000, true, 1));
    auto fake = std::make_unique<FakeMicrophone>();
    // The raw pointer is taken before the move empties the unique_ptr; it owns nothing and serves
    // only for the identity check.
    FakeMicrophone* installed = fake.get();
    SetCurrentMicrophone(std::move(fake));
    EXPECT_EQ(&CurrentMicrophone(), installed);
    // Installing null brings the deviceless microphone back, so the fake does not stay current for
    // later tests.
    SetCurrentMicrophone(nullptr);
    EXPECT_TRUE(CurrentMicrophone().Devices().empty());
}

TEST(Microphone, DiskDriverRecordsTheFileSamples) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("mic-in-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".raw");
    std::vector<float> known(8000);
    // Steps of two ramp frames cover the whole range in 8000 samples, and the shift by 0.5 makes
    // the values run from -0.5 to just under 0.5, so both signs are checked.
    for (std::size_t i = 0; i < known.size(); ++i) known[i] = Ramp(static_cast<std::int64_t>(i) * 2) - 0.5f;
    {
        // The inner scope closes the stream, which flushes the samples to disk before the
        // microphone opens the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(known.data()), static_cast<std::streamsize>(known.size() * sizeof(float)));
    }
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::vector<float> recorded(16000);
    {
        SdlMicrophone mic;
        // Opened by the name it lists, as capture code does.
        ASSERT_EQ(mic.Devices().size(), 1u);
        const std::string device = mic.Devices().front();
        EXPECT_EQ(mic.Caps(device), (RateRange{0, 0}));
        // One second at 16000 Hz is twice the 8000 samples in the file, so the second half of the
        // ring shows what follows the file's end. Without looping, the recording ends by itself
        // when full.
        ASSERT_TRUE(mic.Start(device, 16000, false, 1));
        // The deadline turns a device that never fills the ring into a failed position check
        // instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mic.IsRecording(device) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(mic.Position(device), 16000);
        ASSERT_TRUE(mic.Read(device, recorded, 0));
        mic.End(device);
        EXPECT_FALSE(mic.IsRecording(device));
    }
    std::filesystem::remove(file);
    EXPECT_EQ(std::vector<float>(recorded.begin(), recorded.begin() + 8000), known);
    // Past the file's end the driver records silence.
    EXPECT_EQ(std::vector<float>(recorded.begin() + 8000, recorded.end()), std::vector<float>(8000, 0.0f));
}
