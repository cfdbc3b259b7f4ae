// Mixing cost: one second of device output from 32 voices, plain and through a pitch-shifted group.
#include "engine/mixer/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Renders about a second of output from 32 looping voices in blocks of 1024 frames. The source
// clips are made at 44100 Hz and the mixer runs at 48000, so even a voice at pitch 1 does not step
// through its clip one sample per output frame. The two runs differ only in whether the group has
// its pitchBend set.
constexpr int kRate = 48000;

std::shared_ptr<const engine::SampleData> Tone(int channels) {
    auto clip = std::make_shared<engine::SampleData>();
    clip->frequency = 44100;
    clip->channels = channels;
    // One second of samples for each channel, so a looping voice wraps during the measurement.
    clip->samples.resize(static_cast<std::size_t>(44100 * channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    return clip;
}

void MixOneSecond(benchmark::State& state) {
    const bool shifted = state.range(0) != 0;
    engine::Mixer mixer(kRate);
    const engine::GroupId group = mixer.CreateGroup("Speed");
    if (shifted) mixer.SetFloat(group, "pitchBend", 0.5f);
    const auto mono = Tone(1);
    const auto stereo = Tone(2);
    for (int i = 0; i < 32; ++i) {
        // Voice 7 is mono with pan 2 / 2 - 1 = 0 and pitch 0.75 + 3 * 0.25 = 1.5. Pans cover -1 to
        // 1. Every fourth voice goes to the group, which makes 8 of the 32, all of them stereo
        // since their numbers are even.
        mixer.Play(i % 2 ? mono : stereo, {.volume = 0.5f,
                                           .pan = static_cast<float>(i % 5) / 2.0f - 1.0f,
                                           .pitch = 0.75f + static_cast<float>(i % 4) * 0.25f,
                                           .loop = true,
                                           .group = i % 4 == 0 ? group : engine::kMasterGroup});
    }
    std::vector<float> out(static_cast<std::size_t>(1024 * engine::Mixer::kChannels));
    for (auto _ : state) {
        // 48000 is not a multiple of 1024, so this makes 47 calls and 48128 frames, slightly more
        // than a second.
        for (int done = 0; done < kRate; done += 1024) mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
