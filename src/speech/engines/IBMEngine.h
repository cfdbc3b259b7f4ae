// IBMEngine: the IBM speech-to-text service: the WAV file with Basic authorisation, alternatives by confidence.
#pragma once

#include "speech/engines/SpeechRecEngine.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

namespace IBM {

struct RecognitionAlternative {
    std::string transcript;
    double confidence = 0;
};

struct RecognitionResult {
    std::vector<RecognitionAlternative> alternatives;
    bool final = false;
};

struct RecognitionResponse {
    std::vector<RecognitionResult> results;
    int result_index = 0;
    /// Throws WireFormatError on a reply it cannot read; no "results" reads as none.
    static RecognitionResponse Read(std::string_view text);
};

} // namespace IBM

class IBMEngine : public SpeechRecEngine {
public:
    static constexpr const char* kPath = "/speech-to-text/api/v1/recognize";
    static constexpr const char* kQuery = "max_alternatives=5&profanity_filter=false";
    static constexpr const char* kContentType = "audio/wav; codec=audio/pcm; samplerate=16000";

    std::string userName = Setting("ibm", "userName");
    std::string password = Setting("ibm", "password");

    static std::vector<std::string> ReadPhrases(std::string_view text);
    /// "Basic " + Base64 of the ISO-8859-1 bytes of "user:password" (a character outside it becomes "?").
    static std::string BasicAuthorization(std::string_view user, std::string_view password);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
