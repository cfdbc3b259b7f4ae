/*
 * Asks the SoapBox service how well a recording matches the target phrases and returns those
 * categories ranked by score. The targets, the WAV data and a user token go out as one form, with
 * the key in a header. The reply is parsed into results, sorted by score and passed on together
 * with the raw text for logging.
 */
#include "speech/engines/SoapBoxEngine.h"

#include "engine/reflect/Reflect.h"
#include "speech/engines/ServiceReplies.h"

namespace ZestLib {

SoapBoxResponse SoapBoxResponse::Read(std::string_view text) {
    const engine::Json json = ServiceReplies::ParseObject(text, "the SoapBox reply");
    SoapBoxResponse out;
    if (const engine::Json* results = ServiceReplies::Array(json, "results"))
        for (const auto& r : *results) {
            const auto& result = ServiceReplies::Object(r, "results");
            // Scores are narrowed to float here, so two that differ only beyond float precision
            // become ties and keep their reply order.
            out.results.push_back({ServiceReplies::Text(result, "category"),
                                   static_cast<float>(ServiceReplies::Number(result, "hypothesis_score"))});
        }
    out.result_id = ServiceReplies::Text(json, "result_id");
    out.user_id = ServiceReplies::Text(json, "user_id");
    return out;
}

std::vector<std::string> SoapBoxEngine::ReadPhrases(std::string_view text) {
    std::vector<ServiceReplies::Scored> scored;
    // The temporary reply lives until the loop ends, which allows its categories to be moved out.
    for (auto& r : SoapBoxResponse::Read(text).results) scored.emplace_back(std::move(r.category), r.hypothesis_score);
    return ServiceReplies::BestFirst(std::move(scored));
}

engine::WebRequest SoapBoxEngine::CreateRequest(const std::string& userID, const Targets& targets,
                                                std::span<const float> samples) {
    engine::WebForm form;
    // Each target becomes a separate field under the same name, so two targets give two "category"
    // fields. Without targets the form has none.
    if (targets)
        for (const auto& t : *targets) form.AddField("category", t);
    form.AddFile("file", WavText(samples), "recording.wav", "audio/wav");
    // An empty user is sent as "dev", so the token field always has a value.
    form.AddField("user_token", userID.empty() ? "dev" : userID);
    auto request = engine::WebRequest::Post(ServiceAddress("soapBox") + kPath, std::move(form));
    request.SetHeader("x-app-key", apiKey);
    return request;
}

FreeSpeechRecResult SoapBoxEngine::ProcessResultsFree(const std::string& resultText) {
    return LoggedResult("SoapBox scores: ", ReadPhrases(resultText), resultText);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SoapBoxEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
