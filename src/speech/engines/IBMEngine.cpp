/*
 * Posts a recording to the IBM speech-to-text service under Basic authorisation and ranks the
 * phrases of its reply. The shape of a result matches Google's closely enough that the Google
 * reader and ranking do the work, with the alternatives converted between the two types on the
 * way. Only the first result supplies phrases, whether or not it is marked final.
 */
#include "speech/engines/IBMEngine.h"

#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Unicode.h"
#include "learning/session/PasswordUtility.h"
#include "speech/engines/GoogleEngine.h"
#include "speech/engines/ServiceReplies.h"

namespace ZestLib {

IBM::RecognitionResponse IBM::RecognitionResponse::Read(std::string_view text) {
    const engine::Json json = ServiceReplies::ParseObject(text, "the IBM reply");
    RecognitionResponse out;
    if (const engine::Json* results = ServiceReplies::Array(json, "results"))
        for (const auto& r : *results) {
            // The alternatives are read before the flag because that call also rejects an element
            // that is not an object.
            RecognitionResult result;
            for (auto& a : Google::ReadAlternatives(r)) result.alternatives.push_back({std::move(a.transcript), a.confidence});
            result.final = ServiceReplies::Flag(r, "final");
            out.results.push_back(std::move(result));
        }
    // Read as a general number and then truncated, so 2.0 is accepted as 2. An absent index gives
    // 0.
    out.result_index = static_cast<int>(ServiceReplies::Number(json, "result_index"));
    return out;
}

std::vector<std::string> IBMEngine::ReadPhrases(std::string_view text) {
    const auto reply = IBM::RecognitionResponse::Read(text);
    if (reply.results.empty()) return {};
    std::vector<Google::SpeechRecognitionAlternative> alternatives;
    for (const auto& a : reply.results.front().alternatives) alternatives.push_back({a.transcript, a.confidence});
    return Google::FirstResultPhrases(&alternatives);
}

std::string IBMEngine::BasicAuthorization(std::string_view user, std::string_view password) {
    std::vector<std::uint8_t> latin1;
    // Decoding first makes each character one byte: "é" is two bytes in UTF-8 but becomes the
    // single byte 0xE9, while "€" (U+20AC) lies above 0xFF and becomes "?". The receiver splits at
    // the first colon, so a user name cannot contain one.
    for (const auto cp : Internal::DecodeUtf8(std::string(user) + ":" + std::string(password)))
        latin1.push_back(cp <= 0xFF ? static_cast<std::uint8_t>(cp) : static_cast<std::uint8_t>('?'));
    return "Basic " + PasswordUtility::ToBase64(latin1);
}

engine::WebRequest IBMEngine::CreateRequest(const std::string& /*userID*/, const Targets& /*targets*/,
                                            std::span<const float> samples) {
    auto request = engine::WebRequest::Post(ServiceAddress("ibm") + kPath + "?" + kQuery, WavText(samples), kContentType);
    request.SetHeader("Authorization", BasicAuthorization(userName, password));
    return request;
}

FreeSpeechRecResult IBMEngine::ProcessResultsFree(const std::string& resultText) {
    return {ReadPhrases(resultText), resultText, 0};
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::IBMEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
