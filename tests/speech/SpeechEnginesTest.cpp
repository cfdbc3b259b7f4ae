// The speech engines against the fake services: requests as received, phrase order, failures, error state, secrets.
#include "EngineFixture.h"

#include "engine/platform/Platform.h"
#include "speech/engines/AzureEngine.h"
#include "speech/engines/GoogleEngine.h"
#include "speech/engines/IBMEngine.h"
#include "speech/engines/SoapBoxEngine.h"
#include "speech/engines/UnisoundEngine.h"
#include "speech/engines/YandexEngine.h"

#include <functional>

using namespace ZestLib;
using testing_support::FakeSpeechServices;
using testing_support::SpeechAnswer;
using testing_support::SpeechService;
using Strings = std::vector<std::string>;

namespace {

// A row of the tables below. It holds a factory and not an engine, because an engine belongs to
// the fixture of one test while the tables are built by static functions.
struct EngineCase {
    const char* name;
    SpeechService service;
    std::function<SpeechRecEngine*(speech_tests::EngineFixture&)> make;
};

class SpeechEngines : public speech_tests::EngineFixture {
protected:
    template <class T>
    static EngineCase Case(const char* name, SpeechService service) {
        // Each call makes a new engine, so no error state carries over between rounds. The
        // downcast is valid only when the fixture passed in is a SpeechEngines, as it is when
        // tests pass *this. The engine is started here because Unisound is not ready before that.
        return {name, service, [name](EngineFixture& f) -> SpeechRecEngine* {
                    auto* e = static_cast<SpeechEngines&>(f).Make<T>(name);
                    e->StartEngine({}, {});
                    return e;
                }};
    }
    // The engines whose replies carry several phrases to be ranked. Unisound scores a single
    // target instead, so only All includes it.
    static std::vector<EngineCase> Ranking() {
        return {Case<GoogleEngine>("GoogleEngine", SpeechService::Google), Case<IBMEngine>("IBMEngine", SpeechService::IBM),
                Case<SoapBoxEngine>("SoapBoxEngine", SpeechService::SoapBox),
                Case<AzureEngine>("AzureEngine", SpeechService::Azure), Case<YandexEngine>("YandexEngine", SpeechService::Yandex)};
    }
    static std::vector<EngineCase> All() {
        auto all = Ranking();
        all.push_back(Case<UnisoundEngine>("UnisoundEngine", SpeechService::Unisound));
        return all;
    }
    // Reads the latest Google request, so it must be called after the run in question and before
    // the next one. With no request yet it gives an empty Json.
    engine::Json GoogleBody() {
        const auto requests = fake.Requests(SpeechService::Google);
        return requests.empty() ? engine::Json() : engine::Json::parse(requests.back().body);
    }
};

TEST_F(SpeechEngines, EveryServiceAcceptsWhatItsEngineSends) {
    for (const auto& c : All()) {
        SCOPED_TRACE(c.name);
        auto outcome = Run(*c.make(*this), Strings{"cat", "hat"});
        ASSERT_TRUE(outcome.result) << outcome.error.value_or("");
        EXPECT_EQ(outcome.result->RecognizedPhrases, Strings{"cat"});
        EXPECT_FALSE(outcome.result->ResultText.empty());
        // Exactly one request also shows that a successful attempt is not sent twice.
        ASSERT_EQ(fake.Requests(c.service).size(), 1u);
    }
    // The fake notes each request it turns down, so an empty list means that all six engines
    // passed its checks.
    EXPECT_EQ(fake.Refusals(), Strings{});

    // What the checks leave open: the targets, the user, the device.
    const auto google = GoogleBody();
    EXPECT_EQ(google["config"]["speechContexts"], engine::Json::parse(R"([{"phrases":["cat","hat"]}])"));
    std::string wav;
    ASSERT_TRUE(FakeSpeechServices::DecodeBase64(google["audio"]["content"].get<std::string>(), wav));
    // The audio is a 44-byte WAV header followed by 4000 samples of two bytes each, 8044 bytes in
    // all.
    EXPECT_EQ(wav.size(), 44u + 2 * 4000);

    const auto soapBox = fake.Requests(SpeechService::SoapBox).front().form;
    // Each target has a part of its own, followed by the file and the user token: two targets make
    // four parts, with the token at index 3.
    ASSERT_EQ(soapBox.size(), 4u);
    EXPECT_EQ(soapBox[0].content, "cat");
    EXPECT_EQ(soapBox[1].content, "hat");
    EXPECT_EQ(soapBox[3].content, "student-7");

    std::string deviceId = engine::Platform::DeviceId();
    std::erase(deviceId, '-');
    // "uuid=" has 5 characters and a device id without dashes has 32, so the first 37 characters
    // hold the whole parameter.
    EXPECT_EQ(fake.Requests(SpeechService::Yandex).front().query.substr(0, 37), "uuid=" + deviceId);
    const auto unisound = fake.Requests(SpeechService::Unisound).front();
    EXPECT_EQ(unisound.Header("device-id"), engine::Platform::DeviceId());
    EXPECT_EQ(unisound.form[0].content, "cat"); // the first target only
}

TEST_F(SpeechEngines, AWrongCredentialIsRefusedAndReported) {
    auto* google = Make<GoogleEngine>();
    google->apiKey = "not-the-key";
    auto* ibm = Make<IBMEngine>();
    ibm->password = "wrong";
    auto* soapBox = Make<SoapBoxEngine>();
    soapBox->apiKey = "wrong";
    auto* unisound = Make<UnisoundEngine>();
    // Unisound has to be started before it can send. Its key is replaced afterwards, so the wrong
    // one is in place when the request goes out.
    unisound->StartEngine({}, {});
    unisound->appKey = "wrong";
    for (SpeechRecEngine* e : std::vector<SpeechRecEngine*>{google, ibm, soapBox, unisound}) {
        auto outcome = Run(*e);
        EXPECT_EQ(outcome.error, "HTTP/1.1 401 Unauthorized");
        EXPECT_TRUE(e->IsErrorState());
    }
    // Four engines and four refusals: a rejected credential is not tried again.
    EXPECT_EQ(fake.Refusals().size(), 4u);
}

TEST_F(SpeechEngines, PhrasesComeBestFirstWithTiesInTheirOrder) {
    for (const auto& c : Ranking()) {
        SCOPED_TRACE(c.name);
        // The two best phrases share a score, and the lowest comes first in the reply. Returning
        // the reply's order would put "first" in front, and an unstable sort could swap "second"
        // and "third".
        fake.Answer(c.service, SpeechAnswer::Phrases({{"first", 0.7}, {"second", 0.9}, {"third", 0.9}}));
        auto outcome = Run(*c.make(*this));
        ASSERT_TRUE(outcome.result) << outcome.error.value_or("");
        EXPECT_EQ(outcome.result->RecognizedPhrases, (Strings{"second", "third", "first"}));
        // These engines use the scores only for ordering; the result's own Score stays 0.
        EXPECT_EQ(outcome.result->Score, 0);
    }
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "SoapBox scores: second, third, first"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Azure scores: second, third, first"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Yandex scores: second, third, first"), 1);
}

TEST_F(SpeechEngines, AReplyWithoutResultsGivesNoPhrasesAndNoError) {
    for (const auto& c : Ranking()) {
        SCOPED_TRACE(c.name);
        fake.Answer(c.service, SpeechAnswer::Phrases({}));
        auto* engine = c.make(*this);
        auto outcome = Run(*engine);
        ASSERT_TRUE(outcome.result) << outcome.error.value_or("");
        // The list is present but empty. An absent list is a different outcome, which Unisound
        // uses for replies it cannot score.
        EXPECT_EQ(outcome.result->RecognizedPhrases, Strings{});
        EXPECT_FALSE(engine->IsErrorState());
    }
}

TEST_F(SpeechEngines, FailedAttemptsEndThroughTheErrorCallback) {
    // The expected error is a predicate because some texts end in a varying port or parser message
    // and can only be matched by their beginning, while others are compared whole.
    struct Fault {
        const char* name;
        SpeechAnswer answer;
        std::function<bool(const std::string&)> error;
    };
    const std::vector<Fault> faults = {
        {"empty", SpeechAnswer::Empty(), [](const std::string& e) { return e.starts_with("Engine responded with empty results: http://127.0.0.1:"); }},
        {"malformed", SpeechAnswer::Malformed(), [](const std::string& e) { return e.starts_with("Engine could not read the reply: "); }},
        {"500", SpeechAnswer::HttpError(500), [](const std::string& e) { return e == "HTTP/1.1 500 Internal Server Error"; }},
        {"past the time limit", SpeechAnswer::Delay(7), [](const std::string& e) { return e == "Request aborted"; }},
    };
    for (const auto& f : faults)
        for (const auto& c : All()) {
            if (f.answer.kind == SpeechAnswer::Kind::Malformed && c.service == SpeechService::Unisound) continue; // a result, below
            SCOPED_TRACE(std::string(c.name) + ", " + f.name);
            // The answer must be set before Run, since the fake replies with whatever is set when
            // the request arrives.
            fake.Answer(c.service, f.answer);
            auto* engine = c.make(*this);
            // The count below is meant for this attempt alone, so earlier messages are removed.
            w.ClearLog();
            // Game time runs ahead of the clock, so the limit passes long before the delayed reply.
            auto outcome = Run(*engine, Strings{"cat"}, "", 0.25);
            // An attempt ends in one way only: with an error there must be no result.
            ASSERT_TRUE(outcome.error);
            EXPECT_TRUE(f.error(*outcome.error)) << *outcome.error;
            EXPECT_FALSE(outcome.result);
            EXPECT_TRUE(engine->IsErrorState());
            // The other faults are logged under one of two texts, depending on the kind. The sum
            // of 1 accepts either but not both, so no failure is logged twice. A malformed reply
            // is reported under neither of them by this check.
            if (f.answer.kind != SpeechAnswer::Kind::Malformed) {
                EXPECT_EQ(w.CountLog(engine::LogType::Error, "Error invoking 'http://127.0.0.1:") +
                              w.CountLog(engine::LogType::Error, "Engine responded with empty results"),
                          1);
            }
        }
}

TEST_F(SpeechEngines, TargetListsEmptyOrAbsent) {
    auto* google = Make<GoogleEngine>();
    ASSERT_TRUE(Run(*google, Strings{}).result);
    EXPECT_EQ(GoogleBody()["config"]["speechContexts"], engine::Json::parse(R"([{"phrases":[]}])"));
    // Absent targets and an empty list are sent differently: the first gives no speech context at
    // all, the second one context without phrases.
    ASSERT_TRUE(Run(*google, std::nullopt).result);
    EXPECT_EQ(GoogleBody()["config"]["speechContexts"], engine::Json::array());

    auto* soapBox = Make<SoapBoxEngine>();
    // With no targets and an empty user only the file and the token remain, and the token falls
    // back to a fixed value.
    ASSERT_TRUE(Run(*soapBox, Strings{}, "").result);
    const auto form = fake.Requests(SpeechService::SoapBox).back().form;
    ASSERT_EQ(form.size(), 2u); // no "category"
    EXPECT_EQ(form[0].name, "file");
    EXPECT_EQ(form[1].name, "user_token");
    EXPECT_EQ(form[1].content, "dev");

    auto* unisound = Make<UnisoundEngine>();
    unisound->StartEngine({}, {});
    // It starts at a value that differs from the expected 0, so that 0 has to come from the
    // callback.
    float reported = -1;
    unisound->OnGetScore.Add([&](float s) { reported = s; });
    // Unisound needs a first target to score against. Both forms of "none" must fail while the
    // request is being built, which is why the service sees no request at all.
    for (const SpeechRecEngine::Targets& none : {SpeechRecEngine::Targets(Strings{}), SpeechRecEngine::Targets()}) {
        auto outcome = Run(*unisound, none);
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.error->starts_with("Engine failed to create request with exception: ")) << *outcome.error;
        EXPECT_EQ(reported, 0);
    }
    EXPECT_TRUE(fake.Requests(SpeechService::Unisound).empty());
    EXPECT_EQ(fake.Refusals(), Strings{});
}

// The state is a latch: a failure sets it, and only the two calls named here are shown to clear
// it. Code that asks whether an engine is usable must not take a later success as a recovery.
TEST_F(SpeechEngines, ErrorStateHoldsUntilResetOrStart) {
    auto* azure = Make<AzureEngine>();
    fake.Answer(SpeechService::Azure, SpeechAnswer::HttpError(503));
    ASSERT_TRUE(Run(*azure).error);
    EXPECT_TRUE(azure->IsErrorState());
    fake.Answer(SpeechService::Azure, SpeechAnswer::Phrases({{"cat", 0.5}}));
    ASSERT_TRUE(Run(*azure).result);
    EXPECT_TRUE(azure->IsErrorState()); // a later success does not clear it
    azure->ResetErrorState();
    EXPECT_FALSE(azure->IsErrorState());

    // A second failure sets the latch again, so that StartEngine has something to clear.
    fake.Answer(SpeechService::Azure, SpeechAnswer::Empty());
    ASSERT_TRUE(Run(*azure).error);
    azure->StartEngine({}, {});
    EXPECT_FALSE(azure->IsErrorState());
}

TEST_F(SpeechEngines, NoCredentialReachesTheLogOrAnErrorText) {
    std::string errors;
    // Frames of a normal length give the answers time on a loaded machine; only the delayed answer is
    // meant to run out, so its frames are long.
    const double frame = testing_support::TestWorld::kFrame;
    const std::pair<SpeechAnswer, double> answers[] = {{SpeechAnswer::Phrases({{"cat", 0.9}}), frame},
                                                       {SpeechAnswer::HttpError(500), frame},
                                                       {SpeechAnswer::Empty(), frame},
                                                       {SpeechAnswer::Delay(7), 0.25}};
    for (const auto& [answer, dt] : answers)
        for (const auto& c : All()) {
            fake.Answer(c.service, answer);
            // Error texts are gathered over all rounds and searched once at the end. Successful
            // rounds add nothing here, but their log lines are searched too.
            if (auto outcome = Run(*c.make(*this), Strings{"cat"}, "", dt); outcome.error) errors += *outcome.error + "\n";
        }
    const std::string log = LogText();
    // Without these two checks an empty log would pass the search for secrets. They prove that
    // requests and replies were logged, the places where a credential could appear.
    ASSERT_NE(log.find("Sending request to: http://127.0.0.1:"), std::string::npos);
    ASSERT_NE(log.find("GoogleEngine Retrieved: \r\n"), std::string::npos);
    for (const auto& secret : FakeSpeechServices::Secrets()) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(errors.find(secret), std::string::npos) << secret;
    }
}

} // namespace
