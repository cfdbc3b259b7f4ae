/*
 * Sends a recording to the Azure speech service and turns the detailed reply into a ranked list of
 * phrases. The request carries the WAV data as its body and the key in a header; the user and the
 * targets play no part in it. On the way back the text is parsed into a RecognitionResponse, whose
 * matches are reduced to lexical form and confidence and then sorted. A malformed reply throws,
 * and nothing here catches it.
 */
#include "speech/engines/AzureEngine.h"

#include "engine/reflect/Reflect.h"
#include "speech/engines/IBMEngine.h"
#include "speech/engines/ServiceReplies.h"

namespace ZestLib {

namespace {

std::int64_t WholeNumber(const engine::Json& object, std::string_view name) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (!v) return 0;
    // Any number with a fraction part in its notation is refused, even 3.0, because the parser
    // stores it as floating point.
    if (!v->is_number_integer()) WireJson::ThrowWrongKind(name, *v, "a whole number");
    return v->is_number_unsigned() ? static_cast<std::int64_t>(v->get<std::uint64_t>()) : v->get<std::int64_t>();
}

} // namespace

Azure::RecognitionResponse Azure::RecognitionResponse::Read(std::string_view text) {
    const engine::Json json = ServiceReplies::ParseObject(text, "the Azure reply");
    RecognitionResponse out;
    out.RecognitionStatus = ServiceReplies::Text(json, "RecognitionStatus");
    out.Offset = WholeNumber(json, "Offset");
    out.Duration = WholeNumber(json, "Duration");
    if (const engine::Json* best = ServiceReplies::Array(json, "NBest"))
        for (const auto& m : *best) {
            // One entry that is not an object rejects the whole reply instead of being skipped.
            const auto& match = ServiceReplies::Object(m, "NBest");
            out.NBest.push_back({ServiceReplies::Number(match, "Confidence"), ServiceReplies::Text(match, "Lexical"),
                                 ServiceReplies::Text(match, "ITN"), ServiceReplies::Text(match, "MaskedITN"),
                                 ServiceReplies::Text(match, "Display")});
        }
    return out;
}

std::vector<std::string> AzureEngine::ReadPhrases(std::string_view text) {
    std::vector<ServiceReplies::Scored> scored;
    // The loop binds to a data member of the temporary reply, which keeps that reply alive until
    // the loop ends, so its strings can be moved out. Going through a function that returns a
    // reference would lose this.
    for (auto& m : Azure::RecognitionResponse::Read(text).NBest) scored.emplace_back(std::move(m.Lexical), m.Confidence);
    return ServiceReplies::BestFirst(std::move(scored));
}

engine::WebRequest AzureEngine::CreateRequest(const std::string& /*userID*/, const Targets& /*targets*/,
                                              std::span<const float> samples) {
    auto request = engine::WebRequest::Post(ServiceAddress("azure") + kPath + "?" + kQuery, WavText(samples),
                                            IBMEngine::kContentType);
    request.SetHeader("Ocp-Apim-Subscription-Key", apiKey);
    request.SetHeader("Accept", "application/json");
    return request;
}

FreeSpeechRecResult AzureEngine::ProcessResultsFree(const std::string& resultText) {
    return LoggedResult("Azure scores: ", ReadPhrases(resultText), resultText);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AzureEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
