/*
 * Builds the JSON request for Google speech recognition and reads the phrases out of its reply. A
 * request goes from MakeRequest through ToJson to a text body, with the WAV bytes held in it as
 * Base64. A reply is parsed in full, but only its first result supplies phrases, ranked by
 * confidence. The alternative reader and the ranking step are free functions because the IBM
 * engine uses them too.
 */
#include "speech/engines/GoogleEngine.h"

#include "engine/reflect/Reflect.h"
#include "learning/session/PasswordUtility.h"
#include "speech/engines/ServiceReplies.h"

#include <algorithm>

namespace ZestLib {

namespace Google {

// The returned names are sent to the service as they stand, so they are part of the wire format. A
// value outside the enumeration falls past the switch and is sent as unspecified.
std::string_view ToText(AudioEncoding encoding) {
    switch (encoding) {
    case AudioEncoding::ENCODING_UNSPECIFIED: return "ENCODING_UNSPECIFIED";
    case AudioEncoding::LINEAR16: return "LINEAR16";
    case AudioEncoding::FLAC: return "FLAC";
    case AudioEncoding::MULAW: return "MULAW";
    case AudioEncoding::AMR: return "AMR";
    case AudioEncoding::AMR_WB: return "AMR_WB";
    }
    return "ENCODING_UNSPECIFIED";
}

std::string_view ToText(Model model) {
    switch (model) {
    case Model::command_and_search: return "command_and_search";
    case Model::phone_call: return "phone_call";
    case Model::video: return "video";
    case Model::default_: return "default";
    }
    return "default";
}

// Every code other than es_AR yields "en-US", so a new enumerator needs its own case here. The
// underscore is replaced because the service expects language tags such as "es-AR".
std::string ToText(LanguageCode code) {
    std::string text = code == LanguageCode::es_AR ? "es_AR" : "en_US";
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

engine::Json RecognitionRequest::ToJson() const {
    // Starts as an explicit array so that a request without contexts writes [] and not null.
    engine::Json contexts = engine::Json::array();
    for (const auto& c : config.speechContexts) contexts.push_back(engine::Json{{"phrases", c.phrases}});
    engine::Json c;
    c["encoding"] = config.encoding;
    c["sampleRateHertz"] = config.sampleRateHertz;
    c["languageCode"] = config.languageCode;
    c["maxAlternatives"] = config.maxAlternatives;
    c["profanityFilter"] = config.profanityFilter;
    c["speechContexts"] = std::move(contexts);
    c["model"] = config.model;
    c["useEnhanced"] = config.useEnhanced;
    engine::Json out;
    out["config"] = std::move(c);
    out["audio"] = engine::Json{{"content", audio.content}};
    return out;
}

// Checks that the result itself is an object before looking inside it, so callers may pass raw
// array elements. An alternative without a confidence gets 0 and therefore ranks behind any with a
// positive one.
std::vector<SpeechRecognitionAlternative> ReadAlternatives(const engine::Json& result) {
    std::vector<SpeechRecognitionAlternative> out;
    if (const engine::Json* list = ServiceReplies::Array(ServiceReplies::Object(result, "results"), "alternatives"))
        for (const auto& a : *list) {
            const auto& alt = ServiceReplies::Object(a, "alternatives");
            out.push_back({ServiceReplies::Text(alt, "transcript"), ServiceReplies::Number(alt, "confidence")});
        }
    return out;
}

// A null pointer stands for a reply without results. The transcripts are copied, as the caller
// keeps its list.
std::vector<std::string> FirstResultPhrases(const std::vector<SpeechRecognitionAlternative>* alternatives) {
    if (!alternatives) return {};
    std::vector<ServiceReplies::Scored> scored;
    for (const auto& a : *alternatives) scored.emplace_back(a.transcript, a.confidence);
    return ServiceReplies::BestFirst(std::move(scored));
}

RecognitionResponse RecognitionResponse::Read(std::string_view text) {
    const engine::Json json = ServiceReplies::ParseObject(text, "the Google reply");
    RecognitionResponse out;
    if (const engine::Json* results = ServiceReplies::Array(json, "results"))
        for (const auto& r : *results) out.results.push_back({ReadAlternatives(r)});
    return out;
}

} // namespace Google

std::vector<std::string> GoogleEngine::ReadPhrases(std::string_view text) {
    const auto reply = Google::RecognitionResponse::Read(text);
    // The pointer refers into the local reply, which outlives the call. The empty check must come
    // first, since front() on an empty vector is undefined.
    return Google::FirstResultPhrases(reply.results.empty() ? nullptr : &reply.results.front().alternatives);
}

Google::RecognitionRequest GoogleEngine::MakeRequest(const Targets& targets, std::string wavBase64) {
    Google::RecognitionRequest request;
    auto& c = request.config;
    c.encoding = Google::ToText(Google::AudioEncoding::LINEAR16);
    c.sampleRateHertz = kSampleRate;
    c.languageCode = Google::ToText(Google::LanguageCode::en_US);
    c.maxAlternatives = 5;
    c.profanityFilter = false;
    // All targets share one context as recognition hints. A list that is present but empty still
    // adds a context, with no phrases in it.
    if (targets) c.speechContexts.push_back({*targets});
    c.model = Google::ToText(Google::Model::command_and_search);
    c.useEnhanced = false;
    request.audio.content = std::move(wavBase64);
    return request;
}

engine::WebRequest GoogleEngine::CreateRequest(const std::string& /*userID*/, const Targets& targets,
                                               std::span<const float> samples) {
    // The key travels in the query string, so it is escaped; a raw "&" or "+" in it would change
    // what the service reads.
    const auto url = ServiceAddress("google") + kPath + "?key=" + engine::WebRequest::EscapeUrl(apiKey);
    const auto body = MakeRequest(targets, PasswordUtility::ToBase64(WavFile(samples))).ToJson().dump();
    return engine::WebRequest::Post(url, body, "application/text");
}

FreeSpeechRecResult GoogleEngine::ProcessResultsFree(const std::string& resultText) {
    // The score stays 0, since this service rates phrases and not pronunciation.
    return {ReadPhrases(resultText), resultText, 0};
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::GoogleEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
