// Speech engine tests: the fake services, a world whose engines point at them, and one attempt run to its end.
#pragma once

#include "support/FakeSpeechServices.h"
#include "support/TestWorld.h"

#include "speech/engines/SpeechRecEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace speech_tests {

class EngineFixture : public ::testing::Test {
protected:
    // The world goes first: it aborts what is in flight and puts the settings back.
    testing_support::FakeSpeechServices fake;
    testing_support::TestWorld w;

    struct Outcome {
        std::optional<ZestLib::FreeSpeechRecResult> result;
        std::optional<std::string> error;
        bool Done() const { return result || error; }
    };

    EngineFixture() { fake.PointEnginesAtMe(); }

    template <class T>
    T* Make(const std::string& name = "Engine") {
        return w.Create(name)->AddComponent<T>();
    }

    /// A quarter second of a 440 Hz tone at half strength.
    static std::vector<float> Tone() {
        std::vector<float> s(4000);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / 16000.0));
        return s;
    }

    /// One attempt, stepped (frames of dt game seconds) until it called back.
    Outcome Run(ZestLib::SpeechRecEngine& engine, const ZestLib::SpeechRecEngine::Targets& targets = std::vector<std::string>{"cat"},
                const std::string& userID = "student-7", double dt = testing_support::TestWorld::kFrame) {
        auto outcome = std::make_shared<Outcome>();
        engine.EvaluateFree(
            userID, targets, Tone(), [outcome](const ZestLib::FreeSpeechRecResult& r) { outcome->result = r; },
            [outcome](const std::string& e) { outcome->error = e; });
        w.StepUntil([&] { return outcome->Done(); }, 20, dt);
        return *outcome;
    }

    /// Every logged line and every error text given, as one text to search.
    std::string LogText() const {
        std::string all;
        for (auto& e : w.Log()) all += e.message + "\n";
        return all;
    }
};

} // namespace speech_tests
