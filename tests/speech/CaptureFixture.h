// Capture tests: a fresh fake microphone as the current one, the logging hub's lines, and frames that
// let the microphone record for as long as each frame lasts before the world runs it.
#pragma once

#include "support/TestWorld.h"

#include "engine/microphone/FakeMicrophone.h"
#include "foundation/logging/Logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace speech_tests {

/// Installs a fresh FakeMicrophone and puts the deviceless one back when it goes.
class ScopedFakeMicrophone {
public:
    ScopedFakeMicrophone() {
        auto fake = std::make_unique<engine::FakeMicrophone>();
        mic_ = fake.get();
        engine::SetCurrentMicrophone(std::move(fake));
    }
    ~ScopedFakeMicrophone() { engine::SetCurrentMicrophone(nullptr); }
    ScopedFakeMicrophone(const ScopedFakeMicrophone&) = delete;
    ScopedFakeMicrophone& operator=(const ScopedFakeMicrophone&) = delete;
    engine::FakeMicrophone& operator*() { return *mic_; }
    engine::FakeMicrophone* operator->() { return mic_; }

private:
    engine::FakeMicrophone* mic_;
};

class CaptureFixture : public ::testing::Test {
protected:
    // Order matters: the world (and the captures in it) goes first, then the lines, then the microphone.
    ScopedFakeMicrophone mic;
    std::vector<ZestLib::LogMessage> lines;
    testing_support::TestWorld w;

    CaptureFixture() {
        ZestLib::Logger::onMessage.Add([this](const ZestLib::LogMessage& m) { lines.push_back(m); });
    }

    /// The default device records for dt seconds, then one frame runs.
    void Frame(double dt = testing_support::TestWorld::kFrame) {
        mic->AdvanceSeconds("", dt);
        w.Step(dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) {
        Frames(static_cast<int>(seconds / testing_support::TestWorld::kFrame + 0.5));
    }

    /// Hub lines of the category whose message contains the text.
    int Count(std::string_view category, std::string_view contains) const {
        int n = 0;
        for (const auto& m : lines) {
            if (m.category == category && m.message.find(contains) != std::string::npos) ++n;
        }
        return n;
    }
};

/// A ramp through the ring: frame f of a 16 kHz recording reads ((f mod 16000) + 1) / 16000, never 0.
inline float Ramp(std::int64_t frame) {
    return static_cast<float>(frame % 16000 + 1) / 16000.0f;
}
/// The ring position just after the sample that reads `value` on the ramp.
inline int RampEnd(float value) {
    return static_cast<int>(value * 16000.0f + 0.5f) % 16000;
}

} // namespace speech_tests
