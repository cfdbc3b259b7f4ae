// A child's voice for the speaking activities' play tests: a fake microphone made current for the test's
// length (declare it before the harness, so the captures of its world go first), saying something loud for
// half a second in every four of recording, or only hearing the room when the child taps instead.
#pragma once

#include "support/ActivityHarness.h"
#include "support/FakeSpeechServices.h"

#include "learning/service/ServiceManager.h"

#include "engine/microphone/FakeMicrophone.h"
#include "engine/microphone/Microphone.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace activities_test {

class SpokenWords {
public:
    explicit SpokenWords(bool speaking = true) {
        auto made = std::make_unique<engine::FakeMicrophone>();
        mic_ = made.get();
        mic_->SetSignal(speaking ? &Voice : &Room);
        engine::SetCurrentMicrophone(std::move(made));
    }
    ~SpokenWords() { engine::SetCurrentMicrophone(nullptr); }
    SpokenWords(const SpokenWords&) = delete;
    SpokenWords& operator=(const SpokenWords&) = delete;

    /// The microphone records for one frame; call it once before each frame runs.
    void Frame(double seconds) { mic_->AdvanceSeconds("", seconds); }

    static float Voice(std::int64_t frame) {
        const float tone = static_cast<float>(std::sin(2 * 3.14159265 * 300 * static_cast<double>(frame) / 16000.0));
        const std::int64_t at = frame % 64000;
        return (at >= 16000 && at < 24000 ? 0.5f : 0.01f) * tone;
    }

    static float Room(std::int64_t frame) { return 0.01f * static_cast<float>(std::sin(2 * 3.14159265 * 300 * static_cast<double>(frame) / 16000.0)); }

private:
    engine::FakeMicrophone* mic_ = nullptr;
};

/// A speaking activity played with the child's voice: the fake services configured as the speech services,
/// the microphone recording as the frames run.
struct SpeakingPlay {
    SpokenWords voice;
    testing_support::FakeSpeechServices speech;
    testing_support::ActivityHarness harness;

    SpeakingPlay() {
        speech.PointEnginesAtMe();
        ZestLib::ServiceManager::ReloadConfiguration();
    }
    /// What the recognition service hears from now on.
    void Hears(std::vector<std::pair<std::string, double>> phrases) {
        speech.Answer(testing_support::SpeechService::Google, testing_support::SpeechAnswer::Phrases(std::move(phrases)));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            voice.Frame(testing_support::TestWorld::kFrame);
            harness.world().Step();
        }
    }
    /// Frames, the microphone recording through each, until done() or for at most that much real time.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 20) {
        return harness.world().StepUntil([&] {
            voice.Frame(testing_support::TestWorld::kFrame);
            return done();
        }, realSeconds);
    }
};

} // namespace activities_test
