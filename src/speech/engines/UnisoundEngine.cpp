/*
 * Scores how well a recording matches one target phrase. CreateRequest turns the samples into a
 * WAV, then an MP3, and posts that in a multipart form; ReadReply parses the answer without side
 * effects, and ProcessResultsFree turns its outcome into log lines, an OnGetScore event and the
 * result. StartEngine has to run first, because it supplies the device identifier and file paths
 * that CreateRequest uses. Failures raise OnGetScore with 0, so its listeners hear of them as
 * well.
 */
#include "speech/engines/UnisoundEngine.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "foundation/helpers/Guid.h"
#include "speech/engines/Mp3Encoder.h"
#include "speech/engines/ServiceReplies.h"
#include "speech/wav/WavDataUtility.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace ZestLib {

namespace {

/// The score text in the invariant form; nullopt when it is no number.
std::optional<float> ReadScore(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars accepts no leading plus sign, so "+72.5" is cut to "72.5" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "72abc" gives nullopt, not 72.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The score member as text: a text as it is, a number as JSON writes it.
std::string ScoreText(const engine::Json& engineResult) {
    // A missing score becomes empty text, which ReadReply takes as no score at all. A JSON number
    // is written out as text so that both forms go through ReadScore.
    const engine::Json* score = WireJson::ValueOf(engineResult, "score");
    if (!score) return {};
    if (score->is_string()) return score->get<std::string>();
    if (score->is_number()) return score->dump();
    WireJson::ThrowWrongKind("score", *score, "a score");
}

} // namespace

void UnisoundEngine::StartEngine(std::function<void()> onSuccess, ErrorCallback onError) {
    SpeechRecEngine::StartEngine(std::move(onSuccess), std::move(onError));
    // A known device identifier means the setup is done, so a repeated start only clears the error
    // flag. If the platform gave an empty identifier, the engine stays not ready and the next
    // start asks again.
    if (!deviceId_.empty()) return;
    deviceId_ = engine::Platform::DeviceId();
    mp3Path_ = engine::Folders::PersistentData() / "recognition.mp3";
    wavPath_ = engine::Folders::PersistentData() / "recognition.wav";
}

UnisoundEngine::Reading UnisoundEngine::ReadReply(std::string_view text) {
    Reading out;
    out.result.ResultText = std::string(text);
    // Declared outside the try so the handler can still report a score already read: with score 80
    // and malformed "lines", the result has no phrases but keeps Score 80 next to the failure
    // text.
    float score = 0;
    try {
        const engine::Json json = ServiceReplies::ParseObject(text, "the Unisound reply");
        const engine::Json* engineResult = WireJson::ValueOf(json, "EngineResult");
        if (engineResult && !engineResult->is_object()) WireJson::ThrowWrongKind("EngineResult", *engineResult, "an object");
        const std::string scoreText = engineResult ? ScoreText(*engineResult) : std::string();
        // Without a score text there is nothing to judge, so reportedScore stays empty and
        // ProcessResultsFree logs a failure where it would otherwise raise the event.
        if (scoreText.empty()) return out;

        const auto readable = ReadScore(scoreText);
        // A text that is no number, such as "n/a", is reported as 0 and can never pass, because
        // the check below also asks for readable.
        score = readable.value_or(0);
        std::vector<std::string> words;
        if (const engine::Json* lines = ServiceReplies::Array(*engineResult, "lines"))
            for (const auto& line : *lines)
                if (const engine::Json* list = ServiceReplies::Array(ServiceReplies::Object(line, "lines"), "words"))
                    for (const auto& word : *list) {
                        std::string w = ServiceReplies::Text(ServiceReplies::Object(word, "words"), "text");
                        // Keeps the first occurrence in order: "sil", "the", "cat", "the" becomes
                        // "the", "cat".
                        if (w != "sil" && std::find(words.begin(), words.end(), w) == words.end()) words.push_back(std::move(w));
                    }
        out.reportedScore = score;
        out.result.Score = score;
        // An existing but empty list means the reply was read and the target not accepted; the
        // handler below resets the list to mean the reply could not be read.
        out.result.RecognizedPhrases.emplace();
        // The limit itself does not pass: 60 leaves the list empty, 60.5 adds the words as one
        // phrase.
        if (readable && score > kPassScore) {
            std::string phrase;
            for (std::size_t i = 0; i < words.size(); ++i) phrase += (i ? " " : "") + words[i];
            out.result.RecognizedPhrases->push_back(std::move(phrase));
        }
    } catch (const std::exception& e) {
        out.result.RecognizedPhrases.reset();
        out.result.Score = score;
        out.reportedScore = score;
        out.failure = e.what();
    }
    return out;
}

FreeSpeechRecResult UnisoundEngine::ProcessResultsFree(const std::string& resultText) {
    // ReadReply catches its own exceptions, so a malformed reply comes back as a result without
    // phrases. It reaches onSuccess and does not put the engine in error state, unlike a parser
    // that throws.
    Reading reading = ReadReply(resultText);
    if (!reading.reportedScore)
        engine::Debug::LogError("UniSound recognition fail:" + resultText, this);
    else
        OnGetScore.Raise(*reading.reportedScore);
    if (!reading.failure.empty()) engine::Debug::LogWarning("error message from Unisound rec:" + reading.failure, this);
    // A member of a local is not moved implicitly on return; without std::move the result would be
    // copied.
    return std::move(reading.result);
}

void UnisoundEngine::DoError(const ErrorCallback& onError, const std::string& error) {
    // The base sets the error flag and tells the caller first; the score listeners hear the 0
    // after that.
    SpeechRecEngine::DoError(onError, error);
    OnGetScore.Raise(0.0f);
}

std::string UnisoundEngine::MakeBody(std::string_view boundary, std::string_view target, std::span<const std::uint8_t> mp3) {
    // Each part opens with "--" and the boundary, and the closing line adds another "--". The
    // Content-Type header must name the same boundary, or the receiver cannot split the form.
    const std::string b(boundary);
    auto field = [&](std::string_view name, std::string_view value) {
        return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + std::string(name) + "\"\r\n\r\n" +
               std::string(value) + "\r\n";
    };
    std::string body = field("text", target) + field("mode", "D");
    body += "--" + b + "\r\nContent-Disposition: form-data; name=\"voice\"; filename=\"recognition.mp3\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n";
    body.append(mp3.begin(), mp3.end());
    // The leading line break belongs to the delimiter, not to the MP3 data before it.
    body += "\r\n--" + b + "--\r\n";
    return body;
}

// The WAV file is written to disk, but the encoder is fed from the bytes in memory. Both paths are
// empty until StartEngine has set them, which CreateRequest checks through the device identifier.
std::vector<std::uint8_t> UnisoundEngine::ConvertToMp3(std::span<const float> samples) const {
    const auto wav = WavFile(samples);
    if (!engine::Files::MakeFolder(wavPath_.parent_path()) || !engine::Files::WriteBytes(wavPath_, wav))
        throw std::runtime_error("could not write " + wavPath_.filename().string());
    // Two bytes make one sample: one second is 16000 samples, so (32044 - 44) / 2 = 16000.
    std::vector<std::int16_t> pcm((wav.size() - WavDataUtility::HeaderSize) / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const std::size_t at = WavDataUtility::HeaderSize + 2 * i;
        // WAV stores the low byte first: 0x34, 0x12 gives 0x1234. The cast restores the sign, so
        // 0xFF, 0xFF gives -1.
        pcm[i] = static_cast<std::int16_t>(wav[at] | (wav[at + 1] << 8));
    }
    auto mp3 = Mp3Encoder::EncodeMono(pcm, kSampleRate);
    if (!engine::Files::WriteBytes(mp3Path_, mp3)) throw std::runtime_error("could not write " + mp3Path_.filename().string());
    return mp3;
}

engine::WebRequest UnisoundEngine::CreateRequest(const std::string& /*userID*/, const Targets& targets,
                                                 std::span<const float> samples) {
    // These checks come before the conversion, so a refused attempt writes no files. Of several
    // targets only the first is sent.
    if (!targets || targets->empty()) throw std::invalid_argument("the scorer needs a target and was given none");
    if (deviceId_.empty()) throw std::invalid_argument("no device identifier: the engine was not started");
    if (!engine::WebRequest::IsValidUrl(webApi))
        throw std::invalid_argument("the setting speech/unisound/webApi holds no http or https address");
    std::vector<std::uint8_t> mp3;
    try {
        mp3 = ConvertToMp3(samples);
    } catch (const std::exception& e) {
        const std::string error = "Couldn't convert audio to mp3, so the Unisound engine can't be used.\n" +
                                  std::string(e.what()) + "\n  at " + Owner()->Name() + " ConvertToMp3";
        engine::Debug::LogError(error, this);
        // This type makes the base pass the message on unchanged; the invalid_argument refusals
        // above get the base's prefix.
        throw EngineRequestError(error);
    }
    // Kept in a variable because the body and the Content-Type header must carry the same value.
    const std::string boundary = NewBoundary();
    auto request = engine::WebRequest::Post(webApi, MakeBody(boundary, targets->front(), mp3),
                                            "multipart/form-data; boundary=" + boundary);
    request.SetHeader("appkey", appKey);
    request.SetHeader("session-id", NewSessionId());
    request.SetHeader("device-id", deviceId_);
    request.SetHeader("score-coefficient", "1");
    request.SetHeader("Wrap-Create-Time", "true");
    return request;
}

std::string UnisoundEngine::NewBoundary() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Ticks of 0001-01-01 to 1970-01-01, then the local wall clock in 100 ns steps.
    constexpr std::uint64_t kUnixEpochTicks = 621355968000000000ULL;
    const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(now.time_since_epoch()).count();
    // tm_gmtoff is in seconds and a second is 10,000,000 ticks, so one hour east of UTC adds
    // 36,000,000,000.
    const auto ticks = kUnixEpochTicks + static_cast<std::uint64_t>(sinceEpoch + local.tm_gmtoff * 10000000LL);
    // A 64-bit value needs at most 16 hexadecimal digits, plus the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(ticks));
    return std::string("--------") + hex;
}

std::string UnisoundEngine::NewSessionId() const {
    return GuidUtility::NewGuid().ToString();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::UnisoundEngine) {
    using T = ZestLib::UnisoundEngine;
    type.Base<ZestLib::SpeechRecEngine>().Property("DeviceId", &T::DeviceId);
}
