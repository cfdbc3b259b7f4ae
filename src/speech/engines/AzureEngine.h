// AzureEngine: the Azure speech recognition service: the WAV file, the best matches by confidence.
#pragma once

#include "speech/engines/SpeechRecEngine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

namespace Azure {

struct RecognitionMatch {
    double Confidence = 0;
    std::string Lexical, ITN, MaskedITN, Display;
};

struct RecognitionResponse {
    std::string RecognitionStatus;
    std::int64_t Offset = 0;
    std::int64_t Duration = 0;
    std::vector<RecognitionMatch> NBest;
    /// Throws WireFormatError on a reply it cannot read; no "NBest" reads as none.
    static RecognitionResponse Read(std::string_view text);
};

} // namespace Azure

class AzureEngine : public SpeechRecEngine {
public:
    static constexpr const char* kPath = "/speech/recognition/interactive/cognitiveservices/v1";
    static constexpr const char* kQuery = "language=en-US&format=detailed&profanity=raw";

    std::string apiKey = Setting("azure", "apiKey");

    /// The lexical forms, highest confidence first.
    static std::vector<std::string> ReadPhrases(std::string_view text);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
