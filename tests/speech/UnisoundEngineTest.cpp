// The pronunciation scorer: its hand-built form byte for byte, its files, its score rule and its score callback.
#include "EngineFixture.h"

#include "support/RecordingTransport.h"

#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "speech/engines/UnisoundEngine.h"
#include "speech/wav/WavDataUtility.h"

using namespace ZestLib;
using testing_support::SpeechAnswer;
using testing_support::SpeechService;
using Strings = std::vector<std::string>;

namespace {

/// Boundary and session identifier fixed, as a test needs them to know every byte.
class FixedUnisoundEngine : public UnisoundEngine {
protected:
    // It has the shape of a real boundary, eight dashes followed by hexadecimal digits, so the
    // form is built just as it would be outside the test.
    std::string NewBoundary() const override { return "--------8dc2f3a1b4e5d60"; }
    std::string NewSessionId() const override { return "0f8fad5b-d9cb-469f-a165-70867728950e"; }
};

// Each reported score is kept, so a test can check how often the callback ran as well as its last
// value.
class Unisound : public speech_tests::EngineFixture {
protected:
    std::vector<float> scores;

    // The listener is added before any run, so no score is missed.
    UnisoundEngine* Started() {
        auto* e = Make<UnisoundEngine>("UnisoundEngine");
        e->StartEngine({}, {});
        e->OnGetScore.Add([this](float s) { scores.push_back(s); });
        return e;
    }
};

TEST_F(Unisound, SendsItsFormByteForByte) {
    // The tap keeps the raw bytes as sent, while the fake still receives the request and parses
    // it. Both views are compared below. It must exist before the engine sends.
    testing_support::ScopedRecordingTransport tap;
    auto* engine = Make<FixedUnisoundEngine>("UnisoundEngine");
    EXPECT_FALSE(engine->IsReady());
    engine->StartEngine({}, {});
    ASSERT_TRUE(engine->IsReady());
    EXPECT_EQ(engine->DeviceId(), engine::Platform::DeviceId());

    auto outcome = Run(*engine, Strings{"cat", "hat"});
    ASSERT_TRUE(outcome.result) << outcome.error.value_or("");
    ASSERT_EQ(fake.Refusals(), Strings{});

    // Both files are still there after the run. The MP3 bytes come from an encoder and cannot be
    // written out as a literal, so the expected form is built around the file itself.
    const auto mp3 = engine::Files::ReadBytes(engine->Mp3Path());
    const auto wav = engine::Files::ReadBytes(engine->WavPath());
    ASSERT_TRUE(mp3 && wav);
    const auto tone = Tone();
    EXPECT_EQ(*wav, WavDataUtility::FromAudioClipData(tone, static_cast<int>(tone.size()), 1, 16000, true));

    const std::string b = "--------8dc2f3a1b4e5d60";
    // Each part opens with two dashes in front of the boundary, and the last line adds two more
    // behind it. Only "cat" appears although two targets were given. The MP3 goes in as raw bytes,
    // so the text may contain zeros and has to be compared by length, as std::string does.
    const std::string expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\ncat\r\n" +
                                 "--" + b + "\r\nContent-Disposition: form-data; name=\"mode\"\r\n\r\nD\r\n" +
                                 "--" + b + "\r\nContent-Disposition: form-data; name=\"voice\"; filename=\"recognition.mp3\"\r\n" +
                                 "Content-Type: application/octet-stream\r\n\r\n" + std::string(mp3->begin(), mp3->end()) +
                                 "\r\n--" + b + "--\r\n";
    ASSERT_EQ(tap->sent.size(), 1u);
    EXPECT_EQ(tap->sent[0].body, expected);

    const auto received = fake.Requests(SpeechService::Unisound).at(0);
    // The header names the boundary without the two extra dashes that the body puts in front of
    // it.
    EXPECT_EQ(received.Header("Content-Type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(received.Header("session-id"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(received.form.at(2).content, std::string(mp3->begin(), mp3->end()));
}

TEST_F(Unisound, TheBoundaryIsTheLocalTicksInHex) {
    // The using declaration makes the protected method callable from the test.
    struct Probe : UnisoundEngine {
        using UnisoundEngine::NewBoundary;
    };
    const std::string b = Probe().NewBoundary();
    ASSERT_EQ(b.substr(0, 8), "--------");
    // A tick is 100 nanoseconds, counted from the start of year 1.
    const auto ticks = std::stoull(b.substr(8), nullptr, 16);
    // 2020-01-01 and 2200-01-01 in ticks: a sane date, whatever the zone.
    EXPECT_GT(ticks, 637134336000000000ULL);
    EXPECT_LT(ticks, 693937152000000000ULL);
    // The conversion above stops at the first character that is not a digit and would still
    // succeed, so the whole rest is checked here. This also rules out capital letters.
    EXPECT_EQ(b.find_first_not_of("0123456789abcdef", 8), std::string::npos);
}

TEST_F(Unisound, AScoreAboveSixtyGivesTheWordsOnce) {
    auto* engine = Started();
    // The score is just above the limit of 60. "sil" is dropped and the repeated "cat" kept once,
    // and the words are joined into a single phrase, "cat sat".
    fake.Answer(SpeechService::Unisound, SpeechAnswer::Score("60.5", {"sil", "cat", "cat", "sat", "sil"}));
    auto outcome = Run(*engine);
    ASSERT_TRUE(outcome.result) << outcome.error.value_or("");
    EXPECT_EQ(outcome.result->RecognizedPhrases, Strings{"cat sat"});
    EXPECT_FLOAT_EQ(outcome.result->Score, 60.5f);
    EXPECT_EQ(scores, std::vector<float>{60.5f});

    fake.Answer(SpeechService::Unisound, SpeechAnswer::Malformed());
    outcome = Run(*engine);
    ASSERT_TRUE(outcome.result); // no error: a result without phrases
    // The phrase list is absent, not empty: the reply could not be judged. Callers must check it
    // before reading it.
    EXPECT_FALSE(outcome.result->RecognizedPhrases);
    EXPECT_FALSE(engine->IsErrorState());
    EXPECT_EQ(scores.back(), 0);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "error message from Unisound rec:"), 1);

    fake.Answer(SpeechService::Unisound, SpeechAnswer::HttpError(500));
    ASSERT_TRUE(Run(*engine).error);
    // Three attempts, three reports: 60.5, then 0 for the malformed reply and 0 for the server
    // error.
    EXPECT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores.back(), 0); // DoError reports 0
}

TEST(UnisoundReply, ScoresAndWords) {
    // An empty phrase list means the word was scored but not accepted, and nullopt that there is
    // no verdict. The reported score is nullopt where the callback is not to run at all, which
    // differs from reporting 0.
    struct Case {
        const char* reply;
        std::optional<Strings> phrases;
        float score;
        std::optional<float> reported;
        bool unreadable;
    };
    // The limit is strict: "60" gives no phrase, "60.5" does. The score may be text or a number.
    // It is read before the words, so a reply with a good score and broken lines still keeps and
    // reports 70 while being marked unreadable. Text that is no number counts as 0, but an empty
    // score counts as none.
    const Case cases[] = {
        {R"({"EngineResult":{"score":"60","lines":[{"words":[{"text":"cat"}]}]}})", Strings{}, 60, 60, false},
        {R"({"EngineResult":{"score":"60.5","lines":[{"words":[{"text":"cat"}]}]}})", Strings{"cat"}, 60.5f, 60.5f, false},
        {R"({"EngineResult":{"score":75,"lines":[{"words":[{"text":"sil"},{"text":"cat"}]},{"words":[{"text":"cat"},{"text":"sat"}]}]}})",
         Strings{"cat sat"}, 75, 75, false},
        {R"({"EngineResult":{"score":"61,5","lines":[]}})", Strings{}, 0, 0, false}, // no culture's comma
        {R"({"EngineResult":{"score":"high","lines":[]}})", Strings{}, 0, 0, false},
        {R"({"EngineResult":{"score":"","lines":[]}})", std::nullopt, 0, std::nullopt, false},
        {R"({"EngineResult":{}})", std::nullopt, 0, std::nullopt, false},
        {R"({"other":1})", std::nullopt, 0, std::nullopt, false},
        {R"({"EngineResult":{"score":"70","lines":{"words":[]}}})", std::nullopt, 70, 70, true},
        {R"({"EngineResult":{"score":"70","lines":[{"words":[{"text":7}]}]}})", std::nullopt, 70, 70, true},
        {R"({"EngineResult":{"score":[1],"lines":[]}})", std::nullopt, 0, 0, true},
        {R"({"EngineResult":)", std::nullopt, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto r = UnisoundEngine::ReadReply(c.reply);
        EXPECT_EQ(r.result.RecognizedPhrases, c.phrases);
        EXPECT_FLOAT_EQ(r.result.Score, c.score);
        EXPECT_EQ(r.reportedScore, c.reported);
        // A failure text is present exactly when the reply is unreadable; a low or missing score
        // does not set it.
        EXPECT_EQ(r.failure.empty(), !c.unreadable);
        // The raw reply is kept in every case, so an unreadable one can still be inspected.
        EXPECT_EQ(r.result.ResultText, c.reply);
    }
}

TEST_F(Unisound, AnEmptyScoreIsLoggedAsAFailedRecognition) {
    auto* engine = Started();
    fake.Answer(SpeechService::Unisound, SpeechAnswer::Score("", {"cat"}));
    auto outcome = Run(*engine);
    // The attempt still ends with a result and not through the error callback. The failure shows
    // only in the log and the absent phrases.
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.result->RecognizedPhrases);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "UniSound recognition fail:{\"EngineResult\""), 1);
    // No score was given, so the callback stays silent and does not report a misleading 0.
    EXPECT_TRUE(scores.empty());
}

TEST_F(Unisound, AFailedConversionEndsTheAttemptWithItsOwnText) {
    auto* engine = Started();
    // A folder where the recording goes: it cannot be written.
    std::filesystem::create_directories(engine->WavPath() / "in-the-way");
    // The recording is written and converted before anything is sent, so the attempt must end here
    // without a request.
    auto outcome = Run(*engine);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->starts_with("Couldn't convert audio to mp3, so the Unisound engine can't be used.\n"))
        << *outcome.error;
    EXPECT_TRUE(engine->IsErrorState());
    // The error path reports 0 exactly once, so a listener waiting for a score is always released.
    EXPECT_EQ(scores, std::vector<float>{0});
    EXPECT_TRUE(fake.Requests(SpeechService::Unisound).empty());
}

} // namespace
