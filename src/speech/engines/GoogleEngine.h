// GoogleEngine: the Google speech service: JSON with the recording as Base64 WAV, alternatives by confidence.
#pragma once

#include "engine/reflect/Json.h"
#include "speech/engines/SpeechRecEngine.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

namespace Google {

enum class AudioEncoding { ENCODING_UNSPECIFIED = 0, LINEAR16 = 1, FLAC = 2, MULAW = 3, AMR = 4, AMR_WB = 5 };
/// `default_` is written "default".
enum class Model { command_and_search = 0, phone_call = 1, video = 2, default_ = 3 };
/// The tags the request uses; written with "-" for "_".
enum class LanguageCode { en_US = 24, es_AR = 25 };

std::string_view ToText(AudioEncoding encoding);
std::string_view ToText(Model model);
std::string ToText(LanguageCode code);

struct SpeechContext {
    std::vector<std::string> phrases;
};

struct RecognitionConfig {
    std::string encoding;
    int sampleRateHertz = 0;
    std::string languageCode;
    int maxAlternatives = 0;
    bool profanityFilter = false;
    std::vector<SpeechContext> speechContexts;
    std::string model;
    bool useEnhanced = false;
};

struct RecognitionAudio {
    /// Base64 of the WAV file.
    std::string content;
};

struct RecognitionRequest {
    RecognitionConfig config;
    RecognitionAudio audio;
    /// Members in the order the service documents them.
    engine::Json ToJson() const;
};

struct SpeechRecognitionAlternative {
    std::string transcript;
    double confidence = 0;
};

struct SpeechRecognitionResult {
    std::vector<SpeechRecognitionAlternative> alternatives;
};

struct RecognitionResponse {
    std::vector<SpeechRecognitionResult> results;
    /// Throws WireFormatError on a reply it cannot read; no "results" reads as none.
    static RecognitionResponse Read(std::string_view text);
};

/// The alternatives of one result object, as read from Google's and IBM's replies alike.
std::vector<SpeechRecognitionAlternative> ReadAlternatives(const engine::Json& result);
/// The first result's transcripts, highest confidence first; none without a result.
std::vector<std::string> FirstResultPhrases(const std::vector<SpeechRecognitionAlternative>* alternatives);

} // namespace Google

class GoogleEngine : public SpeechRecEngine {
public:
    static constexpr const char* kPath = "/v1p1beta1/speech:recognize";

    std::string apiKey = Setting("google", "apiKey");

    /// The reply's phrases (throws on a reply it cannot read).
    static std::vector<std::string> ReadPhrases(std::string_view text);
    /// The request body for the targets and the WAV file's Base64.
    static Google::RecognitionRequest MakeRequest(const Targets& targets, std::string wavBase64);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
