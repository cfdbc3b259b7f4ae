// FreeSpeechRecognizer: asks every speech engine below its container about one recording at once and decides whether a target was said.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/events/EventKinds.h"
#include "speech/recognition/SpeechRecRecords.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace ZestLib {

class AudioValue;
class GuidValue;
class SpeechRecEngine;
class SpeechRecEncounterArtifactBuilder;

/// The attempt as recorded when it starts.
class SpeechRecAttemptEvent : public OneArgEvent<const SpeechRecAttempt&> {};
/// A text with an attempt; nothing raises it.
class FreeSpeechRecEvent : public OneArgEvent<const std::pair<std::string, SpeechRecAttempt>&> {};

/// Targets and every engine's phrases are compared after homophone normalisation, whole and ignoring
/// case; the first engine with a matching phrase decides. A target list holding exactly "a" succeeds
/// after one frame with "a", asking no engine. The waits for the engines to be ready and for their
/// answers end after the largest engine `timeout` plus 2 s of game time; an engine silent by then has
/// failed.
class FreeSpeechRecognizer : public engine::Behaviour {
public:
    /// Seconds past the largest engine time-out that an attempt waits.
    static constexpr double kWaitMargin = 2;

    SpeechRecAttemptEvent onRecognitionStarted;
    /// The last score received, at the end of every attempt that asked the engines.
    SingleFloatEvent onRecognitionEnded;
    /// The matched phrases.
    MultiStringEvent onSuccess;
    /// No engine matched.
    engine::SceneEvent<> onError;
    /// The engines are its active SpeechRecEngine components and those below it, in scene order.
    engine::Ref<engine::SceneObject> engineContainer;
    std::vector<std::string> targets;
    engine::Ref<GuidValue> encounterID;
    std::string userID;
    /// Any phrase succeeds.
    bool allowAnyWords = false;
    /// The source of Recognize().
    engine::Ref<AudioValue> audioValue;
    /// Made anew on the recogniser's object each time it is enabled.
    engine::Ref<SpeechRecEncounterArtifactBuilder> artifactBuilder;

    /// Remembers the samples and starts an attempt.
    void Recognize(const std::vector<float>& samples);
    /// The same with audioValue's samples; nothing without one.
    void Recognize();
    /// Queues a typed or tapped text for the typed engine and starts an attempt.
    void Say(const std::string& text);
    bool IsFinished() const { return isFinished_; }
    /// The container's engines; without any speech service configured, the typed engine on this object.
    std::vector<SpeechRecEngine*> GetEngines();
    /// Starts every engine that is not ready.
    void Initialize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct EngineInvocation {
        engine::Ref<SpeechRecEngine> engine;
        std::string name;
        std::string error;
        bool answered = false;
    };
    /// Shared with the engines' callbacks, which may come after the attempt ended.
    struct Attempt {
        std::vector<EngineInvocation> invocations;
        std::vector<std::string> normalizedTargets;
        bool success = false;
        bool ended = false;
        float lastScore = 0;
    };

    engine::Routine RunAttempt(std::vector<float> samples);
    void EngineSucceeded(Attempt& attempt, EngineInvocation& invocation, double started,
                         std::vector<std::string> phrases, const std::string& body, float score);
    void EngineFailed(Attempt& attempt, EngineInvocation& invocation, const std::string& text);
    SpeechRecEncounterArtifactBuilder& Builder();
    std::vector<SpeechRecEngine*> Engines(bool makeTyped);
    double WaitLimit(const std::vector<SpeechRecEngine*>& engines) const;

    std::vector<float> samples_;
    bool isFinished_ = false;
};

} // namespace ZestLib
