/*
 * Gives one recording to every engine found and settles on the first answer that matches a target.
 * Recognize stores the samples and starts RunAttempt, which waits for the engines to be ready,
 * calls EvaluateFree on each and then waits for a match, for all to fail or for the deadline. The
 * engines' callbacks arrive in EngineSucceeded and EngineFailed, which write to an Attempt shared
 * with the waiting routine. samples_ stays filled during an attempt, so OnEnable can start it
 * again.
 */
#include "speech/recognition/FreeSpeechRecognizer.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/ResourceValue.h"
#include "speech/engines/SpeechRecEngine.h"
#include "speech/engines/TypedSpeechEngine.h"
#include "speech/recognition/HomophoneNormalizer.h"
#include "speech/recognition/SpeechLogText.h"
#include "speech/recognition/SpeechRecEncounterArtifactBuilder.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace ZestLib {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads b without knowing its
    // end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string Seconds(double seconds) {
    return SpeechLogNumber(seconds);
}

} // namespace

void FreeSpeechRecognizer::Recognize(const std::vector<float>& samples) {
    samples_ = samples;
    // The routine gets its own copy, while samples_ is kept for a restart and emptied when the
    // attempt has run to its end.
    StartRoutine(RunAttempt(samples_));
}

void FreeSpeechRecognizer::Recognize() {
    if (auto* value = audioValue.Get()) Recognize(value->Samples());
}

std::vector<SpeechRecEngine*> FreeSpeechRecognizer::GetEngines() {
    return Engines(true);
}

std::vector<SpeechRecEngine*> FreeSpeechRecognizer::Engines(bool makeTyped) {
    if (TypedSpeechEngine::NoServiceConfigured()) {
        // Static, so the notice is logged once per process, not once per recognizer.
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Debug::Log("No speech service is configured: speech attempts are answered by typed text.", this);
        }
        auto* typed = Owner()->GetComponent<TypedSpeechEngine>();
        // With makeTyped false the component is only looked up: OnDisable has to stop existing
        // engines and must not add a new one.
        if (!typed && makeTyped) typed = Owner()->AddComponent<TypedSpeechEngine>();
        if (!typed) return {};
        return {typed};
    }
    auto* container = engineContainer.Get();
    if (!container) return {};
    return container->GetComponentsInChildren<SpeechRecEngine>();
}

void FreeSpeechRecognizer::Say(const std::string& text) {
    // Queued before the attempt starts, because the typed engine answers from the queue. The empty
    // recording also means that OnEnable does not restart such an attempt.
    TypedSpeechEngine::Say(text);
    Recognize(std::vector<float>{});
}

void FreeSpeechRecognizer::Initialize() {
    for (auto* engine : GetEngines()) {
        // An engine that reports ready is not started again, so an error state it may hold is not
        // cleared here; that takes ResetErrorState.
        if (engine->IsReady()) continue;
        // The callback may run after the engine is gone, so it holds a Ref and tests it.
        engine::Ref<SpeechRecEngine> ref(engine);
        engine->StartEngine({}, [ref](const std::string& text) {
            if (auto* e = ref.Get()) engine::Debug::LogError(text, e);
        });
    }
}

double FreeSpeechRecognizer::WaitLimit(const std::vector<SpeechRecEngine*>& engines) const {
    // The engines run side by side, so the longest timeout counts and not the sum: 5 and 8 give 8
    // plus kWaitMargin. Without engines only the margin is left.
    int largest = 0;
    for (const auto* engine : engines) largest = std::max(largest, engine->timeout);
    return largest + kWaitMargin;
}

SpeechRecEncounterArtifactBuilder& FreeSpeechRecognizer::Builder() {
    // Created on first need, so an attempt or callback that finds no builder set still has one to
    // report to.
    if (!artifactBuilder) artifactBuilder.Reset(Owner()->AddComponent<SpeechRecEncounterArtifactBuilder>());
    return *artifactBuilder;
}

void FreeSpeechRecognizer::OnEnable() {
    artifactBuilder.Reset(Owner()->AddComponent<SpeechRecEncounterArtifactBuilder>());
    // An attempt cut short by disabling starts again from the beginning.
    if (!samples_.empty()) StartRoutine(RunAttempt(samples_));
}

void FreeSpeechRecognizer::OnDisable() {
    for (auto* engine : Engines(false)) engine->StopEngine({});
}

engine::Routine FreeSpeechRecognizer::RunAttempt(std::vector<float> samples) {
    // A target "a" is accepted without asking any engine, and neither the started nor the ended
    // event is raised. Waiting a frame keeps onSuccess from firing inside the call to Recognize.
    if (std::find(targets.begin(), targets.end(), "a") != targets.end()) {
        co_await engine::NextFrame{};
        isFinished_ = true;
        onSuccess.Invoke(std::vector<std::string>{"a"});
        co_return;
    }

    isFinished_ = false;
    // Shared with the engines' callbacks, which may come after this routine has ended and must
    // still find the record.
    auto attempt = std::make_shared<Attempt>();
    onRecognitionStarted.Invoke(Builder().HandleRecognitionStart(encounterID.Get(), targets, samples));

    // Engines can be destroyed while the routine waits, so Refs are kept across the waits; the raw
    // pointers in found are used only before the first one.
    std::vector<engine::Ref<SpeechRecEngine>> engines;
    const auto found = GetEngines();
    for (auto* engine : found) engines.emplace_back(engine);
    const double limit = WaitLimit(found);
    // One deadline covers both waits, so time spent on starting engines is taken from the time
    // left for answers.
    const double deadline = engine::Time::TimeSinceStart() + limit;
    Initialize();
    engine::WaitUntil ready{[&engines, deadline] {
        if (engine::Time::TimeSinceStart() > deadline) return true;
        return std::all_of(engines.begin(), engines.end(), [](const engine::Ref<SpeechRecEngine>& ref) {
            auto* e = ref.Get();
            // A destroyed engine or one in error state counts as settled, so it cannot hold up the
            // others. Once the deadline passes the attempt goes on, and engines still not ready
            // are marked as failed below.
            return !e || e->IsReady() || e->IsErrorState();
        });
    }};
    co_await std::move(ready);

    // EngineSucceeded puts the recognized phrases through the same normalizer, so both sides of
    // the comparison have the same form.
    for (const auto& target : targets) attempt->normalizedTargets.push_back(HomophoneNormalizer::NormalizePhrase(target));
    SpeechRecEngine::Targets engineTargets;
    // With no targets the engines get an absent list, not an empty one.
    if (!targets.empty()) engineTargets = attempt->normalizedTargets;

    attempt->invocations.reserve(engines.size());
    // The list is complete before any engine is called: callbacks find their entry by index, and
    // TypedSpeechEngine calls back inside EvaluateFree.
    for (const auto& ref : engines)
        if (auto* engine = ref.Get()) attempt->invocations.push_back({ref, engine->Owner()->Name(), {}});
    for (std::size_t i = 0; i < attempt->invocations.size(); ++i) {
        EngineInvocation& invocation = attempt->invocations[i];
        SpeechRecEngine* engine = invocation.engine.Get();
        // Null is tested first, since an engine can have gone during the wait or through an
        // earlier engine's callback.
        if (!engine || engine->IsErrorState() || !engine->IsReady()) {
            invocation.error = "Couldn't use : " + invocation.name + " because the engine failed to startup correctly.";
            invocation.answered = true;
            engine::Debug::LogError(invocation.error, engine);
            continue;
        }
        const double started = engine::Time::TimeSinceStart();
        engine::Ref<FreeSpeechRecognizer> self(this);
        // An exception from one engine marks only that engine as failed, and the loop goes on with
        // the next.
        try {
            engine->EvaluateFree(
                userID, engineTargets, samples,
                [self, attempt, i, started](const FreeSpeechRecResult& result) {
                    // A result without a phrase list is treated as an empty one, so it matches
                    // nothing and counts as a failure of that engine.
                    if (auto* me = self.Get())
                        me->EngineSucceeded(*attempt, attempt->invocations[i], started,
                                            result.RecognizedPhrases.value_or(std::vector<std::string>{}),
                                            result.ResultText, result.Score);
                },
                [self, attempt, i](const std::string& text) {
                    if (auto* me = self.Get()) me->EngineFailed(*attempt, attempt->invocations[i], text);
                });
        } catch (const std::exception& e) {
            invocation.error = "Uncaught exception from " + invocation.name + ". Caught by FreeSpeechRecognizer.";
            invocation.answered = true;
            engine::Debug::LogError(invocation.error + "\n" + e.what() + "\n", engine);
        }
    }

    // Named, not a temporary of the co_await: the compiler mishandles captures of those.
    Attempt* const state = attempt.get();
    engine::WaitUntil answered{[state, deadline] {
        if (state->success || engine::Time::TimeSinceStart() > deadline) return true;
        // An entry is finished without a match once it is answered and has an error text. With no
        // entries all_of is true, so an attempt without engines fails at once.
        return std::all_of(state->invocations.begin(), state->invocations.end(),
                           [](const EngineInvocation& inv) { return inv.answered && !inv.error.empty(); });
    }};
    co_await std::move(answered);
    // Set before the failures are written, so a late answer can no longer turn the attempt into a
    // success.
    attempt->ended = true;

    if (!attempt->success) {
        for (auto& invocation : attempt->invocations) {
            if (invocation.answered) continue;
            // Engines that stayed silent get an error here, so the summary below has a text for
            // each of them.
            EngineFailed(*attempt, invocation, "No answer in " + Seconds(limit) + "s");
        }
        std::string message = "Speech Rec has failed:\n";
        for (std::size_t i = 0; i < attempt->invocations.size(); ++i) {
            const auto& invocation = attempt->invocations[i];
            if (i) message += "\n";
            // The summary keeps 40 characters per engine; the full texts were logged when they
            // were set.
            message += invocation.name + " " + invocation.error.substr(0, 40);
        }
        engine::Debug::LogError(message, this);
        onError.Invoke();
    }

    // The state is settled before the event: a listener sees IsFinished as true, and if it starts
    // a new attempt, the new samples are not cleared.
    isFinished_ = true;
    samples_.clear();
    onRecognitionEnded.Invoke(attempt->lastScore);
}

void FreeSpeechRecognizer::EngineSucceeded(Attempt& attempt, EngineInvocation& invocation, double started,
                                           std::vector<std::string> phrases, const std::string& body, float score) {
    // The first match wins. Later answers are dropped whole and do not reach the builder.
    if (attempt.success || attempt.ended) return;
    invocation.answered = true;
    for (auto& phrase : phrases) phrase = HomophoneNormalizer::NormalizePhrase(phrase);
    std::vector<std::string> matched;
    // Any phrase will do when allowAnyWords is set or there are no targets, but a reply with no
    // phrases still fails.
    const bool anyPhrase = allowAnyWords || attempt.normalizedTargets.empty();
    for (const auto& phrase : phrases) {
        const bool match = anyPhrase || std::any_of(attempt.normalizedTargets.begin(), attempt.normalizedTargets.end(),
                                                    [&](const std::string& t) { return EqualsIgnoringCase(phrase, t); });
        if (match) matched.push_back(phrase);
    }
    const std::string seconds = Seconds(engine::Time::TimeSinceStart() - started);
    auto& builder = Builder();
    auto* engine = invocation.engine.Get();
    if (!matched.empty()) {
        builder.HandleRecognitionResult(invocation.name, body, true, phrases, score);
        // Set before the listeners run, so another engine's answer arriving meanwhile is ignored.
        attempt.success = true;
        onSuccess.Invoke(matched);
        std::string quoted;
        for (std::size_t i = 0; i < matched.size(); ++i) quoted += (i ? ",'" : "'") + matched[i] + "'";
        engine::Debug::Log("Speech Recognized as [" + quoted + "] in " + seconds + "s by " + invocation.name, engine);
    } else {
        builder.HandleRecognitionResult(invocation.name, body, false, phrases, score);
        // The error text is what tells the wait in RunAttempt that this engine is done without a
        // match.
        invocation.error = "No results in " + seconds + "s by " + invocation.name;
        engine::Debug::LogError(invocation.error, engine);
    }
    // Also kept for an answer that did not match, so the ended event carries the score of the last
    // answer handled here; EngineFailed leaves it alone.
    attempt.lastScore = score;
}

void FreeSpeechRecognizer::EngineFailed(Attempt& attempt, EngineInvocation& invocation, const std::string& text) {
    // The builder hears of every failure, even one that comes after the end. The check below only
    // keeps such a late text from replacing the error already recorded.
    Builder().HandleRecognitionResult(invocation.name, text, false, std::nullopt, 0);
    if (attempt.ended && invocation.answered) return;
    invocation.answered = true;
    invocation.error = "Speech error: " + text + " from " + invocation.name;
    engine::Debug::LogError(invocation.error, invocation.engine.Get());
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SpeechRecAttempt) {
    using T = ZestLib::SpeechRecAttempt;
    type.Field("WasMarkedCorrect", &T::WasMarkedCorrect)
        .Field("AttemptDate", &T::AttemptDate)
        .Field("TargetPhrases", &T::TargetPhrases)
        .Field("Recording", &T::Recording);
}

ZS_REFLECT(ZestLib::SpeechRecAttemptEvent) {}

ZS_REFLECT(ZestLib::FreeSpeechRecognizer) {
    using T = ZestLib::FreeSpeechRecognizer;
    // Recognize has two overloads, so its registrations below cast to name the one meant; a plain
    // member address would be ambiguous.
    type.Base<engine::Behaviour>()
        .Field("onRecognitionStarted", &T::onRecognitionStarted)
        .Field("onRecognitionEnded", &T::onRecognitionEnded)
        .Field("onSuccess", &T::onSuccess)
        .Field("onError", &T::onError)
        .Field("engineContainer", &T::engineContainer)
        .Field("targets", &T::targets)
        .Field("encounterID", &T::encounterID)
        .Field("userID", &T::userID)
        .Field("allowAnyWords", &T::allowAnyWords)
        .Field("audioValue", &T::audioValue)
        .Field("artifactBuilder", &T::artifactBuilder)
        .Property("IsFinished", &T::IsFinished)
        .Method("Recognize", static_cast<void (T::*)(const std::vector<float>&)>(&T::Recognize))
        .Method("Recognize", static_cast<void (T::*)()>(&T::Recognize))
        .Method("Initialize", &T::Initialize)
        .Method("Say", &T::Say);
}

ZS_REFLECT(ZestLib::FreeSpeechRecEvent) {}
