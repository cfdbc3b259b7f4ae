// Per-frame cost of animators, timeline players, audio sources and the input latch in a busy scene.
#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Measures what one world step costs when 200 objects each run an animator, a looping timeline, a
// signal receiver and a sound. The two JSON strings are parsed once, and the resulting controller
// and timeline are handed to every object. All building happens before the loop, so an iteration
// is only a clock advance of 1/60 s followed by a step.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Speed", "type": "Float"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true, "length": 0.5}],
  "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "If"}]},
                  {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]
})";

constexpr const char* kTimeline = R"({"duration": 2, "tracks": [
  {"name": "Signal Track", "type": "Signal", "signals": [{"time": 0.5, "name": "A"}, {"time": 1.5, "name": "B"}]},
  {"name": "Animation Track", "type": "Animation", "clips": [{"start": 1, "duration": 1, "state": "Walk"}]}]})";

// 200 characters, each with an animator, a looping timeline and a sound, stepped at 60 frames a second.
void BM_FramePlayers(benchmark::State& state) {
    Debug::SetEcho(false);
    // The raw pointer has to be taken before the move into the world, because clockOwner is null
    // afterwards and the loop still needs the clock.
    auto clockOwner = std::make_unique<ManualClock>();
    ManualClock* clock = clockOwner.get();
    World world(std::move(clockOwner));
    InputSystem input(world);
    auto controller = AnimatorController::FromJson(kController);
    auto timeline = TimelineAsset::FromJson(kTimeline);
    auto clip = AudioClip::Create("loop", 48000, 2, 48000);
    for (int i = 0; i < 200; ++i) {
        auto* o = world.CreateObject("character");
        auto* receiver = o->AddComponent<SignalReceiver>();
        // The listener is empty, so what it adds is the cost of raising the signal and not of
        // handling it.
        receiver->Reaction("A").AddListener([] {});
        auto* animator = o->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        auto* director = o->AddComponent<PlayableDirector>();
        // The timeline lasts 2 s, or 120 frames. Looping keeps the directors busy however many
        // iterations the benchmark library picks.
        director->extrapolationMode = DirectorWrapMode::Loop;
        director->Play(timeline);
        // The track names must match those in kTimeline.
        director->BindTracks("Signal Track", receiver);
        director->BindTracks("Animation Track", animator);
        auto* source = o->AddComponent<AudioSource>();
        source->loop = true;
        source->SetClip(clip);
        source->Play();
    }
    // Pressed once and not released, so the button is held through every measured frame.
    input.SetPointerButton(0, true);
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        world.Step();
    }
}
BENCHMARK(BM_FramePlayers);

} // namespace
