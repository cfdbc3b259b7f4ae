// YandexEngine: the Yandex speech recognition service: the WAV file, an XML reply of variants by confidence.
#pragma once

#include "speech/engines/SpeechRecEngine.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

namespace Yandex {

struct Variant {
    double Confidence = 0;
    std::string Text;
};

/// Root element "recognitionResults" (attribute "success"), child elements "variant" (attribute
/// "confidence", the phrase as text).
struct RecognitionResults {
    std::string Success;
    std::vector<Yandex::Variant> Variant;
    /// Throws WireFormatError on XML it cannot read, another root or a confidence that is no number.
    static RecognitionResults Read(std::string_view text);
};

} // namespace Yandex

class YandexEngine : public SpeechRecEngine {
public:
    static constexpr const char* kPath = "/asr_xml";

    std::string apiKey = Setting("yandex", "apiKey");

    /// The variants, highest confidence first.
    static std::vector<std::string> ReadPhrases(std::string_view text);
    /// The device identifier without "-", at most 32 characters.
    static std::string Uuid(std::string_view deviceId);

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
