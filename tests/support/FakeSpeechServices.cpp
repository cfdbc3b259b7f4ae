#include "support/FakeSpeechServices.h"

#include "engine/storage/Settings.h"

#include <cctype>
#include <cstdint>

namespace testing_support {

namespace {

constexpr SpeechService kAll[] = {SpeechService::Google, SpeechService::IBM,    SpeechService::SoapBox,
                                  SpeechService::Azure,  SpeechService::Yandex, SpeechService::Unisound};

constexpr const char* kWavType = "audio/wav; codec=audio/pcm; samplerate=16000";

std::string ToBase64(const std::string& in) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint8_t>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<std::uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= static_cast<std::uint8_t>(in[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

bool IsLowerGuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !(std::isdigit(static_cast<unsigned char>(t[i])) || (t[i] >= 'a' && t[i] <= 'f'))) return false;
    }
    return true;
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

} // namespace

FakeSpeechServices::FakeSpeechServices() {
    for (SpeechService s : kAll) {
        answers_[s] = s == SpeechService::Unisound ? SpeechAnswer::Score("80", {"cat"}) : SpeechAnswer::Phrases({{"cat", 0.9}});
        server_.Handle("POST", Path(s), [this, s](const TestRequestRecord& r) { return Serve(s, r); });
    }
}

std::string FakeSpeechServices::Path(SpeechService service) {
    switch (service) {
    case SpeechService::Google: return "/v1p1beta1/speech:recognize";
    case SpeechService::IBM: return "/speech-to-text/api/v1/recognize";
    case SpeechService::SoapBox: return "/v1/speech/verification";
    case SpeechService::Azure: return "/speech/recognition/interactive/cognitiveservices/v1";
    case SpeechService::Yandex: return "/asr_xml";
    case SpeechService::Unisound: return "/eval/mp3";
    }
    return {};
}

void FakeSpeechServices::PointEnginesAtMe() {
    engine::Json all = engine::Settings::All();
    if (!all.is_object()) all = engine::Json::object();
    const std::string host = server_.Url();
    all["speech"] = {
        {"google", {{"address", host}, {"apiKey", kGoogleKey}}},
        {"ibm", {{"address", host}, {"userName", kIbmUser}, {"password", kIbmPassword}}},
        {"soapBox", {{"address", host}, {"apiKey", kSoapBoxKey}}},
        {"azure", {{"address", host}, {"apiKey", kAzureKey}}},
        {"yandex", {{"address", host}, {"apiKey", kYandexKey}}},
        {"unisound", {{"webApi", server_.Url("/eval/mp3")}, {"appKey", kUnisoundKey}}},
    };
    engine::Settings::Use(std::move(all));
}

void FakeSpeechServices::Answer(SpeechService service, SpeechAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[service] = std::move(answer);
}

std::vector<TestRequestRecord> FakeSpeechServices::Requests(SpeechService service) const {
    std::vector<TestRequestRecord> out;
    for (auto& r : server_.Journal())
        if (r.path == Path(service)) out.push_back(r);
    return out;
}

std::vector<std::string> FakeSpeechServices::Refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

std::vector<std::string> FakeSpeechServices::Secrets() {
    return {kGoogleKey, kIbmUser,    kIbmPassword, kSoapBoxKey, kAzureKey, kYandexKey, kUnisoundKey,
            ToBase64(std::string(kIbmUser) + ":" + kIbmPassword)};
}

bool FakeSpeechServices::DecodeBase64(const std::string& text, std::string& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k >= 4 - pad ? 0 : value(text[i + k]);
            if (d < 0) return false;
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

bool FakeSpeechServices::IsWav(const std::string& b) {
    return b.size() >= 44 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 8, "WAVEfmt ") == 0 &&
           b.compare(36, 4, "data") == 0 && Le32(b, 4) == b.size() - 8 && Le32(b, 40) == b.size() - 44 &&
           Le32(b, 24) == 16000 && static_cast<std::uint8_t>(b[22]) == 1 && static_cast<std::uint8_t>(b[34]) == 16;
}

std::string FakeSpeechServices::Check(SpeechService service, const TestRequestRecord& r, bool& unauthorised) const {
    unauthorised = false;
    auto deny = [&](std::string why) {
        unauthorised = true;
        return why;
    };
    switch (service) {
    case SpeechService::Google: {
        if (r.query != std::string("key=") + kGoogleKey) return deny("google: wrong key query");
        if (r.Header("Content-Type") != "application/text") return "google: content type " + r.Header("Content-Type");
        engine::Json body = engine::Json::parse(r.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return "google: body is no JSON object";
        const engine::Json expected = {{"encoding", "LINEAR16"}, {"sampleRateHertz", 16000}, {"languageCode", "en-US"},
                                       {"maxAlternatives", 5},   {"profanityFilter", false}, {"speechContexts", nullptr},
                                       {"model", "command_and_search"}, {"useEnhanced", false}};
        const auto& config = body.value("config", engine::Json());
        if (!config.is_object() || config.size() != expected.size()) return "google: config members";
        auto e = expected.begin();
        for (auto m = config.begin(); m != config.end(); ++m, ++e) {
            if (m.key() != e.key()) return "google: config member " + m.key() + " where " + e.key() + " belongs";
            if (e.key() == "speechContexts") {
                if (!m->is_array()) return "google: speechContexts";
                for (auto& c : *m)
                    if (!c.is_object() || c.size() != 1 || !c.contains("phrases") || !c["phrases"].is_array())
                        return "google: a speech context";
            } else if (*m != *e) {
                return "google: config " + m.key() + " = " + m->dump();
            }
        }
        std::string wav;
        const auto& audio = body.value("audio", engine::Json());
        if (!audio.is_object() || !audio.contains("content") || !audio["content"].is_string() ||
            !DecodeBase64(audio["content"].get<std::string>(), wav) || !IsWav(wav))
            return "google: audio.content is no Base64 WAV";
        if (body.size() != 2 || body.begin().key() != "config") return "google: members of the request";
        return {};
    }
    case SpeechService::IBM:
        if (r.Header("Authorization") != "Basic " + ToBase64(std::string(kIbmUser) + ":" + kIbmPassword))
            return deny("ibm: wrong authorisation");
        if (r.query != "max_alternatives=5&profanity_filter=false") return "ibm: query " + r.query;
        if (r.Header("Content-Type") != kWavType) return "ibm: content type " + r.Header("Content-Type");
        if (!IsWav(r.body)) return "ibm: body is no WAV";
        return {};
    case SpeechService::SoapBox: {
        if (r.Header("x-app-key") != kSoapBoxKey) return deny("soapbox: wrong app key");
        std::size_t i = 0;
        while (i < r.form.size() && r.form[i].name == "category" && r.form[i].fileName.empty()) ++i;
        if (i + 2 != r.form.size() || r.form[i].name != "file" || r.form[i].fileName.empty() || !IsWav(r.form[i].content))
            return "soapbox: the file part";
        if (r.form[i + 1].name != "user_token" || r.form[i + 1].content.empty()) return "soapbox: the user_token part";
        return {};
    }
    case SpeechService::Azure:
        if (r.Header("Ocp-Apim-Subscription-Key") != kAzureKey) return deny("azure: wrong subscription key");
        if (r.query != "language=en-US&format=detailed&profanity=raw") return "azure: query " + r.query;
        if (r.Header("Accept") != "application/json") return "azure: accept " + r.Header("Accept");
        if (r.Header("Content-Type") != kWavType) return "azure: content type " + r.Header("Content-Type");
        if (!IsWav(r.body)) return "azure: body is no WAV";
        return {};
    case SpeechService::Yandex: {
        const std::string& q = r.query;
        const auto key = q.find("&key=");
        if (q.rfind("uuid=", 0) != 0 || key == std::string::npos) return "yandex: query " + q;
        const std::string uuid = q.substr(5, key - 5);
        if (uuid.empty() || uuid.size() > 32 || uuid.find_first_not_of("0123456789abcdef") != std::string::npos)
            return "yandex: uuid " + uuid;
        if (q.substr(key) != std::string("&key=") + kYandexKey + "&topic=queries&lang=en-US") return deny("yandex: key or query");
        if (r.Header("Content-Type") != "audio/x-wav") return "yandex: content type " + r.Header("Content-Type");
        if (!IsWav(r.body)) return "yandex: body is no WAV";
        return {};
    }
    case SpeechService::Unisound: {
        if (r.Header("appkey") != kUnisoundKey) return deny("unisound: wrong app key");
        const std::string type = r.Header("Content-Type");
        const std::string prefix = "multipart/form-data; boundary=--------";
        if (type.rfind(prefix, 0) != 0 || type.size() == prefix.size() ||
            type.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos)
            return "unisound: content type " + type;
        if (!IsLowerGuid(r.Header("session-id"))) return "unisound: session-id";
        if (r.Header("device-id").empty()) return "unisound: device-id";
        if (r.Header("score-coefficient") != "1" || r.Header("Wrap-Create-Time") != "true") return "unisound: headers";
        const auto& f = r.form;
        if (f.size() != 3 || f[0].name != "text" || f[0].content.empty() || f[1].name != "mode" || f[1].content != "D" ||
            f[2].name != "voice" || f[2].fileName != "recognition.mp3" || f[2].contentType != "application/octet-stream")
            return "unisound: parts";
        const std::string& mp3 = f[2].content;
        if (mp3.size() < 4 || static_cast<std::uint8_t>(mp3[0]) != 0xFF || (static_cast<std::uint8_t>(mp3[1]) & 0xE0) != 0xE0)
            return "unisound: voice is no MP3";
        return {};
    }
    }
    return "unknown service";
}

std::string FakeSpeechServices::Body(SpeechService service, const SpeechAnswer& a) const {
    if (a.kind == SpeechAnswer::Kind::Empty) return {};
    if (a.kind == SpeechAnswer::Kind::Malformed)
        return service == SpeechService::Yandex ? "<recognitionResults success=\"1\"><variant" : "{\"results\": [{\"alternatives\": ";
    if (service == SpeechService::Unisound) {
        engine::Json words = engine::Json::array();
        for (auto& w : a.words) words.push_back({{"text", w}});
        const engine::Json score = a.kind == SpeechAnswer::Kind::Score ? a.score : engine::Json("80");
        return engine::Json{{"EngineResult", {{"score", score}, {"lines", {{{"words", words}}}}}}}.dump();
    }
    engine::Json list = engine::Json::array();
    switch (service) {
    case SpeechService::Google:
    case SpeechService::IBM: {
        for (auto& [text, c] : a.phrases) list.push_back({{"transcript", text}, {"confidence", c}});
        engine::Json reply = engine::Json::object();
        if (!list.empty()) {
            engine::Json result = {{"alternatives", list}};
            if (service == SpeechService::IBM) result["final"] = true;
            reply["results"] = engine::Json::array({result});
        }
        if (service == SpeechService::IBM) reply["result_index"] = 0;
        return reply.dump();
    }
    case SpeechService::SoapBox:
        for (auto& [text, c] : a.phrases) list.push_back({{"category", text}, {"hypothesis_score", c}});
        return engine::Json{{"results", list}, {"result_id", "r-1"}, {"user_id", "u-1"}}.dump();
    case SpeechService::Azure: {
        for (auto& [text, c] : a.phrases)
            list.push_back({{"Confidence", c}, {"Lexical", text}, {"ITN", text}, {"MaskedITN", text}, {"Display", text + "."}});
        engine::Json reply = {{"RecognitionStatus", "Success"}, {"Offset", 100000}, {"Duration", 5000000}};
        if (!list.empty()) reply["NBest"] = list;
        return reply.dump();
    }
    case SpeechService::Yandex: {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<recognitionResults success=\"" +
                          std::string(a.phrases.empty() ? "0" : "1") + "\">";
        for (auto& [text, c] : a.phrases) {
            std::string number = engine::Json(c).dump();
            xml += "<variant confidence=\"" + number + "\">" + XmlEscape(text) + "</variant>";
        }
        return xml + "</recognitionResults>";
    }
    case SpeechService::Unisound: break;
    }
    return {};
}

TestReply FakeSpeechServices::Serve(SpeechService service, const TestRequestRecord& request) {
    bool unauthorised = false;
    std::string refusal;
    try {
        refusal = Check(service, request, unauthorised);
    } catch (const std::exception& e) {
        refusal = std::string("unreadable request: ") + e.what();
    }
    SpeechAnswer answer;
    {
        std::lock_guard lock(mutex_);
        if (!refusal.empty()) {
            refusals_.push_back(refusal);
            return TestReply::Text(unauthorised ? 401 : 400, refusal);
        }
        answer = answers_[service];
    }
    if (answer.kind == SpeechAnswer::Kind::HttpError) return TestReply::Text(answer.status, "fault");
    const std::string contentType = service == SpeechService::Yandex ? "application/xml" : "application/json";
    TestReply reply{200, Body(service, answer), contentType, {}, 0, TestReply::Action::Answer};
    if (answer.kind == SpeechAnswer::Kind::Delay) reply.delaySeconds = answer.seconds;
    return reply;
}

} // namespace testing_support
