// SoapBoxEngine: the SoapBox speech verification service: a form with the targets and the WAV file, results by score.
#pragma once

#include "speech/engines/SpeechRecEngine.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct SoapBoxResult {
    std::string category;
    float hypothesis_score = 0;
};

struct SoapBoxResponse {
    std::vector<SoapBoxResult> results;
    std::string result_id;
    std::string user_id;
    /// Throws WireFormatError on a reply it cannot read; no "results" reads as none.
    static SoapBoxResponse Read(std::string_view text);
};

class SoapBoxEngine : public SpeechRecEngine {
public:
    static constexpr const char* kPath = "/v1/speech/verification";

    std::string apiKey = Setting("soapBox", "apiKey");

    bool IsReady() const override { return true; }

    /// The categories, highest score first.
    static std::vector<std::string> ReadPhrases(std::string_view text);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
