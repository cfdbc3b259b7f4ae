// FakeSpeechServices: the six outside speech services on one loopback TestServer, strict about what they receive.
#pragma once

#include "support/TestServer.h"

#include "engine/reflect/Json.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

enum class SpeechService { Google, IBM, SoapBox, Azure, Yandex, Unisound };

/// What a service answers once the request passed its checks.
struct SpeechAnswer {
    enum class Kind { Phrases, Score, Empty, Malformed, HttpError, Delay };
    Kind kind = Kind::Phrases;
    /// In the order the service lists them, each with its confidence (SoapBox: hypothesis score).
    std::vector<std::pair<std::string, double>> phrases;
    /// The scorer's "score" member as it is sent, and its words.
    engine::Json score;
    std::vector<std::string> words;
    int status = 500;
    double seconds = 0;

    static SpeechAnswer Phrases(std::vector<std::pair<std::string, double>> phrases) {
        SpeechAnswer a;
        a.phrases = std::move(phrases);
        return a;
    }
    static SpeechAnswer Score(engine::Json score, std::vector<std::string> words) {
        SpeechAnswer a;
        a.kind = Kind::Score;
        a.score = std::move(score);
        a.words = std::move(words);
        return a;
    }
    static SpeechAnswer Empty() { return Of(Kind::Empty); }
    /// A body cut short in the service's own format.
    static SpeechAnswer Malformed() { return Of(Kind::Malformed); }
    static SpeechAnswer HttpError(int status = 500) {
        SpeechAnswer a = Of(Kind::HttpError);
        a.status = status;
        return a;
    }
    /// The usual answer after this many real seconds.
    static SpeechAnswer Delay(double seconds) {
        SpeechAnswer a = Of(Kind::Delay);
        a.seconds = seconds;
        return a;
    }

private:
    static SpeechAnswer Of(Kind kind) {
        SpeechAnswer a;
        a.kind = kind;
        return a;
    }
};

/// Routes (POST, on 127.0.0.1 with a random port):
///   Google   /v1p1beta1/speech:recognize?key=   "application/text", the JSON config, Base64 of a WAV file
///   IBM      /speech-to-text/api/v1/recognize?max_alternatives=5&profanity_filter=false   Basic
///            authorisation, "audio/wav; codec=audio/pcm; samplerate=16000", a WAV body
///   SoapBox  /v1/speech/verification   "x-app-key"; form: "category" per target, "file" (WAV), "user_token"
///   Azure    /speech/recognition/interactive/cognitiveservices/v1?language=en-US&format=detailed&profanity=raw
///            "Ocp-Apim-Subscription-Key", "Accept: application/json", the WAV content type and body
///   Yandex   /asr_xml?uuid=&key=&topic=queries&lang=en-US   "audio/x-wav", a WAV body; an XML reply
///   Unisound /eval/mp3   "appkey", "session-id", "device-id", "score-coefficient: 1",
///            "Wrap-Create-Time: true", a boundary of "--------" + hex digits; parts "text", "mode" = "D",
///            "voice" ("recognition.mp3", application/octet-stream, starting with an MP3 frame sync)
/// A wrong key, user or password gets a 401, any other wrong header, query or body a 400; both are kept
/// in Refusals(). Until told otherwise each service answers the phrase "cat" (the scorer: 80 for "cat").
class FakeSpeechServices {
public:
    static constexpr const char* kGoogleKey = "AIzaFakeGoogleKey-0123456789abcdefghijk";  // 39
    static constexpr const char* kIbmUser = "8f14e45f-ceea-467f-a0e6-7c1f3b5a2d90";      // GUID form
    static constexpr const char* kIbmPassword = "Pw0rdFake123";                          // 12
    static constexpr const char* kSoapBoxKey = "sbFakeKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS"; // 64
    static constexpr const char* kAzureKey = "0123456789abcdef0123456789fedcba";          // 32 hex
    static constexpr const char* kYandexKey = "c9f0f895-fb98-4b91-99f5-1f2b0e8c7a11";     // GUID form
    static constexpr const char* kUnisoundKey = "unisoundfakeappkey0123456789abcdefghijkl"; // 40

    FakeSpeechServices();
    FakeSpeechServices(const FakeSpeechServices&) = delete;
    FakeSpeechServices& operator=(const FakeSpeechServices&) = delete;

    TestServer& Server() { return server_; }
    /// Puts every address and credential of the engines into the settings ("speech"), keeping the rest.
    /// Call it once the TestWorld exists (which puts the settings back) and before engines are made.
    void PointEnginesAtMe();

    void Answer(SpeechService service, SpeechAnswer answer);
    std::vector<TestRequestRecord> Requests(SpeechService service) const;
    /// Why requests were refused, in arrival order.
    std::vector<std::string> Refusals() const;
    /// Every key, user name, password and the authorisation text made of them.
    static std::vector<std::string> Secrets();

    static std::string Path(SpeechService service);
    /// Standard padded Base64; false for anything else.
    static bool DecodeBase64(const std::string& text, std::string& out);
    /// A WAV file of the system's layout (44-byte header, 16-bit, one channel, 16000 Hz) holding its data.
    static bool IsWav(const std::string& bytes);

private:
    TestReply Serve(SpeechService service, const TestRequestRecord& request);
    std::string Check(SpeechService service, const TestRequestRecord& request, bool& unauthorised) const;
    std::string Body(SpeechService service, const SpeechAnswer& answer) const;

    TestServer server_;
    mutable std::mutex mutex_;
    std::map<SpeechService, SpeechAnswer> answers_;
    std::vector<std::string> refusals_;
};

} // namespace testing_support
