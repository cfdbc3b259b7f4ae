/*
 * Sends the recording as WAV bytes in one POST, with the device identifier and key in the query,
 * and reads an XML reply. The base calls CreateRequest and later ProcessResultsFree, which passes
 * the body through RecognitionResults::Read, orders the variants and logs them. A malformed reply
 * throws WireFormatError, which the base turns into a failed attempt.
 */
#include "speech/engines/YandexEngine.h"

#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "learning/wire/WireJson.h"
#include "speech/engines/ServiceReplies.h"

#include <pugixml.hpp>

#include <charconv>

namespace ZestLib {

namespace {

/// A confidence in the invariant form ("0.9", "1e-2"); an empty attribute reads as 0.
double Confidence(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Tested after trimming, so an attribute of blanks counts as 0 too. A missing one does as
    // well, since pugixml returns empty text for it.
    if (text.empty()) return 0;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "0.9x" is refused, not read as 0.9. The message quotes at
    // most 40 characters of it.
    if (error != std::errc() || end != text.data() + text.size())
        throw WireFormatError("the confidence \"" + std::string(text.substr(0, 40)) + "\" is no number");
    return value;
}

} // namespace

Yandex::RecognitionResults Yandex::RecognitionResults::Read(std::string_view text) {
    pugi::xml_document document;
    const auto parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) throw WireFormatError(std::string("the Yandex reply is no XML: ") + parsed.description());
    // Without a root element pugixml returns a null node whose name is empty, so the name test
    // covers that case as well.
    const auto root = document.document_element();
    if (std::string_view(root.name()) != "recognitionResults")
        throw WireFormatError("the Yandex reply's root is not recognitionResults");
    RecognitionResults out;
    out.Success = root.attribute("success").value();
    for (const auto& v : root.children("variant"))
        out.Variant.push_back({Confidence(v.attribute("confidence").value()), v.text().get()});
    return out;
}

std::vector<std::string> YandexEngine::ReadPhrases(std::string_view text) {
    std::vector<ServiceReplies::Scored> scored;
    for (auto& v : Yandex::RecognitionResults::Read(text).Variant) scored.emplace_back(std::move(v.Text), v.Confidence);
    return ServiceReplies::BestFirst(std::move(scored));
}

std::string YandexEngine::Uuid(std::string_view deviceId) {
    std::string out;
    for (char c : deviceId)
        if (c != '-') out += c;
    // A hyphenated 36-character identifier is exactly 32 after the loop and stays whole; longer
    // ones are cut and shorter ones are not padded.
    if (out.size() > 32) out.resize(32);
    return out;
}

engine::WebRequest YandexEngine::CreateRequest(const std::string& /*userID*/, const Targets& /*targets*/,
                                               std::span<const float> samples) {
    // The identifier and key are escaped because a "&" or "=" inside them would otherwise change
    // the query.
    const auto url = ServiceAddress("yandex") + kPath + "?uuid=" + engine::WebRequest::EscapeUrl(Uuid(engine::Platform::DeviceId())) +
                     "&key=" + engine::WebRequest::EscapeUrl(apiKey) + "&topic=queries&lang=en-US";
    return engine::WebRequest::Post(url, WavText(samples), "audio/x-wav");
}

FreeSpeechRecResult YandexEngine::ProcessResultsFree(const std::string& resultText) {
    return LoggedResult("Yandex scores: ", ReadPhrases(resultText), resultText);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::YandexEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
