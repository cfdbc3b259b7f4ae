// The device mixer's per-frame pass over a large scene with a few playing sources.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/mixer/DeviceAudioBackend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_AudioSyncLargeScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int sourceCount = static_cast<int>(state.range(1));
    engine::World world(std::make_unique<engine::ManualClock>());
    engine::Mixer mixer(48000);
    engine::DeviceAudioBackend backend(mixer, world);

    auto clip = engine::AudioClip::Create("tone", 24000, 1, 24000);
    clip->SetData(std::vector<float>(24000, 0.1f), 0);
    // Twenty objects to a root, in chains four deep below it, as a screen of nested panels is.
    std::vector<engine::SceneObject*> made;
    made.reserve(static_cast<std::size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        const int k = i % 20;
        engine::SceneObject* parent = k == 0 ? nullptr : made[static_cast<std::size_t>(k % 4 == 1 ? i - k : i - 1)];
        made.push_back(world.CreateObject("o" + std::to_string(i), parent));
    }
    const int every = objects / sourceCount;
    for (int i = 0; i < sourceCount; ++i) {
        auto* source = made[static_cast<std::size_t>(i * every + every / 2)]->AddComponent<engine::AudioSource>();
        source->loop = true;
        source->SetClip(clip);
        source->Play();
    }
    backend.Sync();
    for (auto _ : state) backend.Sync();
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_AudioSyncLargeScene)->Args({2000, 20})->Unit(benchmark::kMicrosecond);

} // namespace
