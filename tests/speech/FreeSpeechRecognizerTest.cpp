// The recogniser over two engines and the fake services: the "a" target, homophones, the match rule, failures,
// engines that never answer, and the encounter records it stores.
#include "RecognizerFixture.h"

#include "speech/engines/TypedSpeechEngine.h"
#include "speech/recognition/SaveAudio.h"

#include <stdexcept>

using namespace ZestLib;
using speech_tests::kEncounterA;
using speech_tests::kEncounterB;
using speech_tests::Strings;
using testing_support::SpeechAnswer;
using testing_support::SpeechService;

namespace {

/// Never calls back.
class SilentEngine : public SpeechRecEngine {
public:
    // Neither callback is called or kept, so this engine never reports a match, a miss or an
    // error. An attempt that has to wait for it can end only through the recogniser's own time
    // limit.
    void EvaluateFree(const std::string&, const Targets&, std::span<const float>, SuccessCallback, ErrorCallback) override {
        ++calls;
    }
    int calls = 0;

protected:
    // The override above never comes here, so the throw makes an unexpected call visible instead
    // of sending a real request.
    engine::WebRequest CreateRequest(const std::string&, const Targets&, std::span<const float>) override {
        throw std::logic_error("unused");
    }
    FreeSpeechRecResult ProcessResultsFree(const std::string&) override { return {}; }
};

/// Throws as it is asked.
class ThrowingEngine : public SilentEngine {
public:
    // The exception leaves the call itself, before either callback has run, so the recogniser has
    // to count this engine as failed without hearing from it.
    void EvaluateFree(const std::string&, const Targets&, std::span<const float>, SuccessCallback, ErrorCallback) override {
        throw std::runtime_error("boom");
    }
};

/// The phrases after 0.3 s of real time.
SpeechAnswer Late(std::vector<std::pair<std::string, double>> phrases) {
    SpeechAnswer a = SpeechAnswer::Phrases(std::move(phrases));
    a.kind = SpeechAnswer::Kind::Delay;
    // This is well over a frame, so an engine that answers at once is heard first. Tests use it to
    // fix the order of arrival.
    a.seconds = 0.3;
    return a;
}

class FreeSpeechRecognizerTest : public speech_tests::RecognizerFixture {};

TEST_F(FreeSpeechRecognizerTest, TheTargetASucceedsAfterOneFrameAskingNoEngine) {
    rec->targets = {"a", "apple"};
    rec->Recognize(Tone());
    // Success is not raised from inside Recognize, so listeners hear of it on the next frame even
    // though no engine is involved.
    EXPECT_TRUE(successes.empty());
    w.Step();
    ASSERT_EQ(successes, std::vector<Strings>{{"a"}});
    EXPECT_TRUE(rec->IsFinished());
    // Extra frames give a request sent late the chance to show up before the checks that nothing
    // was asked or recorded.
    w.Steps(5);
    EXPECT_TRUE(fake.Requests(SpeechService::Google).empty());
    EXPECT_EQ(SpeechRecEncounterArtifactBuilder::Current(), nullptr);
    EXPECT_TRUE(endedScores.empty());

    // A capital A is a target like any other.
    rec->targets = {"A"};
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(fake.Requests(SpeechService::Google).size(), 1u);
    ASSERT_NE(SpeechRecEncounterArtifactBuilder::Current(), nullptr);
}

TEST_F(FreeSpeechRecognizerTest, PhrasesMatchWholeTargetsAfterHomophones) {
    fake.Answer(SpeechService::IBM, SpeechAnswer::Empty());
    // The capital, the full stop and the homophone all have to be resolved before this equals the
    // target "cat". The other engine answers empty, so the match can come only from here.
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"Cot.", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(successes, std::vector<Strings>{{"cat"}});

    successes.clear();
    // The phrase contains the target but is not equal to it, so it counts as a miss.
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"a cat", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(errors, 1);
}

TEST_F(FreeSpeechRecognizerTest, AllowAnyWordsTakesTheFirstAnswer) {
    rec->allowAnyWords = true;
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"dog", 0.9}, {"fog", 0.5}}));
    // This answer would match the target, but it comes 0.3 s later, when the attempt has already
    // been decided by "dog" and "fog". Both of those phrases are handed over, in their order.
    fake.Answer(SpeechService::IBM, Late({{"cat", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(successes, (std::vector<Strings>{{"dog", "fog"}}));
}

TEST_F(FreeSpeechRecognizerTest, TheSecondEnginesMatchWinsAndTheFirstsMissIsRecorded) {
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"dog", 0.9}}));
    fake.Answer(SpeechService::IBM, Late({{"cat", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(successes, std::vector<Strings>{{"cat"}});
    EXPECT_EQ(errors, 0);
    // One engine's miss is logged as an error while the attempt stays open for the other engine.
    // That is why onError stays at 0 although the log has this line.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "No results in "), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Speech Recognized as ['cat'] in "), 1);

    const auto* record = SpeechRecEncounterArtifactBuilder::Current();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Attempts.size(), 1u);
    const auto& results = record->Attempts[0].EngineResults;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].EngineName, "GoogleEngine");
    EXPECT_FALSE(results[0].WasMarkedCorrect);
    EXPECT_EQ(results[0].RecognizedPhrases, Strings{"dog"});
    EXPECT_EQ(results[1].EngineName, "IBMEngine");
    EXPECT_TRUE(results[1].WasMarkedCorrect);
    EXPECT_EQ(record->Attempts[0].TargetPhrases, Strings{"cat"});
}

TEST_F(FreeSpeechRecognizerTest, EveryEngineFailingGivesOneErrorAndFailedEnginesAreSkippedAfter) {
    fake.Answer(SpeechService::Google, SpeechAnswer::HttpError(500));
    fake.Answer(SpeechService::IBM, SpeechAnswer::HttpError(503));
    ASSERT_TRUE(Attempt());
    // A second error raised by the other failing engine would arrive in these frames.
    w.Steps(3);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(endedScores.size(), 1u);

    std::string failure;
    for (const auto& e : w.Log())
        if (e.message.rfind("Speech Rec has failed:\n", 0) == 0) failure = e.message;
    ASSERT_FALSE(failure.empty());
    std::vector<std::string> lines;
    // Splits off the text after each newline, which drops the heading. For "Speech Rec has
    // failed:\nG\nI" the first newline is at 22 and the next at 24, giving "G" (length 24 - 22 - 1
    // = 1). The last piece runs to the end as "I". A trailing newline would add an empty line and
    // break the count of 2.
    for (std::size_t at = failure.find('\n'); at != std::string::npos;) {
        const auto next = failure.find('\n', at + 1);
        lines.push_back(failure.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("GoogleEngine Speech error: ", 0), 0u) << lines[0];
    // The text after the name is expected to be exactly 40 characters long. The name and its space
    // take 13, so the line has 53, and "Speech error: " uses 14 of the 40.
    EXPECT_EQ(lines[0].size(), std::string("GoogleEngine ").size() + 40);
    EXPECT_EQ(lines[1].rfind("IBMEngine Speech error: ", 0), 0u) << lines[1];

    // Both are in error state now: the next attempt asks neither.
    const auto asked = fake.Requests(SpeechService::Google).size();
    // With no usable engine left the attempt still has to finish and raise its error, or a caller
    // would wait for ever.
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(fake.Requests(SpeechService::Google).size(), asked);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Couldn't use : GoogleEngine because the engine failed to startup correctly."), 1);
}

TEST_F(FreeSpeechRecognizerTest, AnEngineThatNeverAnswersEndsTheAttemptAtTheLimit) {
    // Index 0 is Google here and IBM in the later lookup, because the search leaves out inactive
    // objects. The deactivation must therefore come between the two.
    auto* google = container->GetComponentsInChildren<SpeechRecEngine>()[0];
    google->Owner()->SetActive(false);
    fake.Answer(SpeechService::IBM, SpeechAnswer::Phrases({{"dog", 0.9}}));
    auto* silent = w.Create("Silent", container)->AddComponent<SilentEngine>();
    silent->timeout = 1;
    auto* ibm = container->GetComponentsInChildren<SpeechRecEngine>()[0];
    // Both timeouts are lowered to 1 s, so the limit comes out at 1 + 2 = 3 s whichever of the two
    // engines it is taken from.
    ibm->timeout = 1;
    rec->Recognize(Tone());
    w.Step();
    EXPECT_TRUE(w.StepUntil([&] { return fake.Requests(SpeechService::IBM).size() == 1; }));
    // IBM's miss has time to arrive here. It must not end the attempt while the silent engine is
    // still outstanding.
    w.Steps(30);
    EXPECT_FALSE(rec->IsFinished());
    // 1 s + 2 s of game time at the most.
    w.Steps(static_cast<int>(3.1 / testing_support::TestWorld::kFrame));
    EXPECT_TRUE(rec->IsFinished());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(silent->calls, 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Silent Speech error: No answer in 3s"), 1);
}

TEST_F(FreeSpeechRecognizerTest, AnEngineThatThrowsIsReportedAndTheOtherStillAnswers) {
    w.Create("Thrower", container)->AddComponent<ThrowingEngine>();
    // Both working engines miss on purpose. A match would end the attempt early and hide whether
    // the engine that threw was counted as finished.
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"dog", 0.9}}));
    fake.Answer(SpeechService::IBM, SpeechAnswer::Phrases({{"dog", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(errors, 1);
    // The name is that of the scene object, not of the class, and the exception's own text follows
    // on the second line.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Uncaught exception from Thrower. Caught by FreeSpeechRecognizer.\nboom"), 1);
}

TEST_F(FreeSpeechRecognizerTest, EncountersAABStoreAWithTwoAttempts) {
    ASSERT_TRUE(Attempt());
    ASSERT_TRUE(Attempt());
    // Attempts under one encounter gather in an open record. It is written once an attempt arrives
    // under another encounter, as the check after the switch to B shows.
    EXPECT_FALSE(Stored(kEncounterA));
    encounter->SetValue(StringyGuid(kEncounterB));
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"dog", 0.9}}));
    fake.Answer(SpeechService::IBM, SpeechAnswer::Phrases({{"dog", 0.9}}));
    ASSERT_TRUE(Attempt());

    const auto a = Stored(kEncounterA);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)["EncounterID"], kEncounterA.ToString());
    ASSERT_EQ((*a)["Attempts"].size(), 2u);
    const auto& first = (*a)["Attempts"][0];
    std::vector<std::string> keys;
    // The keys are compared in the order they were written, so reordering or renaming a field of
    // the stored record fails here.
    for (const auto& [k, v] : first.items()) keys.push_back(k);
    EXPECT_EQ(keys, (Strings{"WasMarkedCorrect", "AttemptDate", "TargetPhrases", "EngineResults", "Recording"}));
    EXPECT_EQ(first["WasMarkedCorrect"], true);
    std::string wav;
    ASSERT_TRUE(testing_support::FakeSpeechServices::DecodeBase64(first["Recording"].get<std::string>(), wav));
    EXPECT_TRUE(testing_support::FakeSpeechServices::IsWav(wav));
    keys.clear();
    for (const auto& [k, v] : first["EngineResults"][0].items()) keys.push_back(k);
    EXPECT_EQ(keys, (Strings{"EngineName", "WasMarkedCorrect", "ResultBody", "Scores", "RecongnizedPhrases"}));
    EXPECT_TRUE(first["EngineResults"][0]["Scores"].is_null());

    // B stays open until the builder goes.
    EXPECT_FALSE(Stored(kEncounterB));
    w->Destroy(rec->Owner());
    // The destroyed object is gone after this frame, and its going is what stores the open record
    // B.
    w.Step();
    const auto b = Stored(kEncounterB);
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)["Attempts"][0]["WasMarkedCorrect"], false);
    EXPECT_EQ(SpeechRecEncounterArtifactBuilder::Current(), nullptr);
}

TEST_F(FreeSpeechRecognizerTest, AnInvalidEncounterIsCollectedButNeverStored) {
    encounter->Clear();
    ASSERT_TRUE(Attempt());
    ASSERT_NE(SpeechRecEncounterArtifactBuilder::Current(), nullptr);
    EXPECT_EQ(SpeechRecEncounterArtifactBuilder::Current()->Attempts.size(), 1u);
    // The log is cumulative, so each of these counts of 1 also shows that the message was not
    // repeated.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Speech Rec artifact will not be saved because a valid EncounterID was not supplied."), 1);
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "The Speech Rec EncounterID is empty"), 1);
    w->Destroy(rec->Owner());
    w.Step();
    EXPECT_FALSE(Stored(Guid{}));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "PersistCurrentArtifact was called but, but the EncounterID was invalid"), 1);
}

TEST_F(FreeSpeechRecognizerTest, SaveRecordingNeedsAGuid) {
    auto* holder = w.Create("Saver");
    auto* id = holder->AddComponent<GuidValue>();
    auto* save = holder->AddComponent<SaveAudio>();
    save->SaveRecording(Tone());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Can't save recording with a null ArtifactID. Saving will be skipped."), 1);
    save->artifactId.Reset(id);
    save->SaveRecording(Tone());
    // The shorter text also matches the first message, so 2 means one from the missing reference
    // and one from a reference whose value is unset.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Can't save recording with a null ArtifactID."), 2);

    id->SetValue(StringyGuid(kEncounterB));
    save->SaveRecording(Tone());
    const auto bytes = ArtifactManager::Instance()->GetCacheBinary(kEncounterB);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(testing_support::FakeSpeechServices::IsWav(std::string(bytes->begin(), bytes->end())));
}

TEST_F(FreeSpeechRecognizerTest, AMalformedHomophoneTableLeavesPhrasesAsTheyAre) {
    // The first table has a line without a colon. The second lists "kat" under both "cat" and
    // "cot", which leaves no single replacement.
    for (const char* table : {R"({"HomophoneLines": ["cat kat"]})", R"({"HomophoneLines": ["cat:kat", "cot:kat"]})"}) {
        SCOPED_TRACE(table);
        UseHomophoneTable(table);
        EXPECT_EQ(HomophoneNormalizer::NormalizePhrase("Kat."), "Kat.");
    }
    fake.Answer(SpeechService::Google, SpeechAnswer::Phrases({{"kat", 0.9}}));
    fake.Answer(SpeechService::IBM, SpeechAnswer::Phrases({{"cat", 0.9}}));
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(successes, std::vector<Strings>{{"cat"}});
    // The two direct calls above log once each and the attempt adds at least one more. The exact
    // number depends on how many phrases it normalises.
    EXPECT_GE(w.CountLog(engine::LogType::Error, "NormalizePhrase threw exception ("), 3);

    // Mended, the table is read again at the next use.
    UseHomophoneTable(R"({"HomophoneLines": ["cat: kat , cot", ""]})");
    // Spaces around the table's words and its empty line are ignored, as are case and punctuation
    // in the phrase. A phrase with no words in it, such as "...", comes back unchanged.
    EXPECT_EQ(HomophoneNormalizer::NormalizePhrase("KAT, cot!"), "cat cat");
    EXPECT_EQ(HomophoneNormalizer::NormalizePhrase(""), "");
    EXPECT_EQ(HomophoneNormalizer::NormalizePhrase("..."), "...");
}

} // namespace

namespace {

class TypedSpeech : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    // The queue is static and outlives the world, so text left by a failed test would otherwise
    // answer the next one.
    ~TypedSpeech() override { TypedSpeechEngine::ClearQueue(); }
};

TEST_F(TypedSpeech, WithoutAServiceTheTypedTextIsTheAnswer) {
    ASSERT_TRUE(TypedSpeechEngine::NoServiceConfigured());
    // The homophone table and the open encounter record are static too, so leftovers from earlier
    // tests are dropped before the recogniser is made.
    HomophoneNormalizer::Reset();
    SpeechRecEncounterArtifactBuilder::Close();
    auto* rec = w.Create("Recognizer")->AddComponent<FreeSpeechRecognizer>();
    rec->targets = {"red cat"};
    std::vector<Strings> successes;
    int errors = 0;
    rec->onSuccess.AddListener([&](const Strings& s) { successes.push_back(s); });
    rec->onError.AddListener([&] { ++errors; });

    rec->Say("Red kat!");
    ASSERT_TRUE(w.StepUntil([&] { return rec->IsFinished(); }));
    // The listener gets the normalised phrase, not the target: "kat" is replaced and "!" dropped,
    // but "Red" keeps its capital. The comparison with "red cat" therefore ignores case.
    EXPECT_EQ(successes, std::vector<Strings>{{"Red cat"}});
    rec->Say("blue dog");
    ASSERT_TRUE(w.StepUntil([&] { return errors == 1; }));
    // Nothing queued: a failed attempt, but the engine stays usable.
    rec->Recognize(std::vector<float>(1024));
    ASSERT_TRUE(w.StepUntil([&] { return errors == 2; }));
    // A success here shows that the two failures before it did not put the engine in the error
    // state that an HTTP failure causes.
    rec->Say("red cat");
    ASSERT_TRUE(w.StepUntil([&] { return successes.size() == 2; }));
    SpeechRecEncounterArtifactBuilder::Close();
}

} // namespace
