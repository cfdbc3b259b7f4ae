// ServiceUtility: request builders, logging without credentials, and the reply check.
#include "learning/service/ServiceUtility.h"

#include "engine/core/Debug.h"
#include "learning/wire/WireJson.h"

namespace ZestLib::Internal {

namespace {

// A missing member and one that is not a string both give an empty string, so a number in
// errorType reads as unset instead of throwing.
std::string TextMember(const engine::Json& j, std::string_view name) {
    const engine::Json* m = WireJson::ValueOf(j, name);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

// Text and byte bodies both end here, so they get the same headers and the same 20 s time-out. The
// request is returned unsent; sending it is left to the caller.
engine::WebRequest MakeBodyRequest(const std::string& url, std::string body, const std::string& method) {
    engine::WebRequest request(method, url);
    request.SetBody(std::move(body), {});
    request.SetHeader("content-type", ServiceUtility::JsonContentType);
    request.SetHeader("accept", ServiceUtility::JsonAccept);
    request.SetTimeout(ServiceUtility::DefaultTimeout);
    return request;
}

// Redacts the address in one place for all the builders. The line has no ending, so a caller can
// close it with a full stop or go on with the body.
std::string SendingLine(const std::string& url, const std::string& method) {
    return "Sending " + method + " request to " + engine::RedactUrl(url);
}

} // namespace

void to_json(engine::Json& j, const Error& e) {
    j = engine::Json{{"errorType", e.errorType}, {"errorMessage", e.errorMessage}, {"stackTrace", e.stackTrace}};
}

// Starts from an empty record, so a reused Error keeps nothing of an earlier reply. A tree that is
// not an object leaves it empty, which CheckError takes as no error.
void from_json(const engine::Json& j, Error& e) {
    e = Error{};
    if (!j.is_object()) return;
    e.errorType = TextMember(j, "errorType");
    e.errorMessage = TextMember(j, "errorMessage");
    if (const engine::Json* trace = WireJson::ValueOf(j, "stackTrace"); trace && trace->is_array())
        for (const auto& line : *trace)
            if (line.is_string()) e.stackTrace.push_back(line.get<std::string>());
}

// The cut counts bytes, not characters. If a three-byte character fills bytes 9999 to 10001 of a
// longer text, n steps back from 10000 to 9999 and the whole character is left out.
std::string ServiceUtility::LoggedText(std::string_view text) {
    if (text.size() < MaxLoggedLength) return std::string(text);
    std::size_t n = MaxLoggedLength;
    // Never split a UTF-8 sequence: back off to the start of the character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n)) + TruncatedMarker;
}

engine::WebRequest ServiceUtility::CreateJsonGetRequest(const std::string& url) {
    auto request = engine::WebRequest::Get(url);
    request.SetTimeout(DefaultTimeout);
    engine::Debug::Log(SendingLine(url, "GET") + ".");
    return request;
}

// The flag changes only what is logged: the body is sent in full either way. A caller whose record
// holds a password has to set it, since nothing here looks inside the text.
engine::WebRequest ServiceUtility::CreateJsonPostRequest(const std::string& url, const std::string& bodyText,
                                                         const std::string& method, bool bodyHoldsSecret) {
    if (bodyHoldsSecret)
        engine::Debug::Log(SendingLine(url, method) + ".");
    else
        engine::Debug::Log(SendingLine(url, method) + ": \r\n" + LoggedText(bodyText));
    return MakeBodyRequest(url, bodyText, method);
}

engine::WebRequest ServiceUtility::CreateJsonPostRequest(const std::string& url, const std::vector<std::uint8_t>& bodyBytes,
                                                         const std::string& method) {
    engine::Debug::Log(SendingLine(url, method) + ": \r\n");
    return MakeBodyRequest(url, std::string(bodyBytes.begin(), bodyBytes.end()), method);
}

// Calls at most one of the two callbacks, and does so before returning; either may be empty.
// Failures of the request itself are settled first, so a reply body is searched for an error
// object only after a good status.
void ServiceUtility::CheckError(const engine::WebRequest& request, const TextCallback& onSuccess,
                                const TextCallback& onError, const std::string& notExpect, bool replyHoldsToken) {
    const std::string url = engine::RedactUrl(request.Url());
    // An unfinished request has no reply to judge; taking it as a success would report nothing as stored.
    const bool failed = !request.IsDone() || request.IsNetworkError() || request.IsHttpError() || !notExpect.empty();
    if (failed) {
        // With a reply of "[]" and a notExpect of " is empty", text becomes "[] is empty", and
        // onError gets the request's error, a colon and that text. The callback receives it uncut;
        // only the log is shortened.
        const std::string text = request.Text() + notExpect;
        const std::string error = request.IsDone() ? request.Error() : std::string("Request not finished");
        engine::Debug::Log("Error reaching '" + url + "':\r\n: " + error + "\r\n: " + LoggedText(text));
        if (onError) onError(error + ": " + text);
        return;
    }
    const std::string& text = request.Text();
    engine::Debug::Log("Retrieved from :" + url + "\r\n" + JsonContentType + "\r\n" +
                       (replyHoldsToken ? std::string("(reply withheld: it carries a session token)") : LoggedText(text)));
    // An error reply is an object, so text that starts otherwise, such as an array, skips the
    // parse. Text that starts with a brace but does not parse still counts as a success.
    if (!text.empty() && text.front() == '{') {
        std::string refused;
        const engine::Json tree = engine::ParseOutsideJson(text, url, &refused);
        if (!tree.is_discarded()) {
            const Error error = tree.get<Error>();
            // Both members are needed: an ordinary record that happens to have an errorMessage but
            // no errorType is passed on as a success.
            if (!error.errorType.empty() && !error.errorMessage.empty()) {
                engine::Debug::Log("Error returned from '" + url + "': " + error.errorMessage);
                if (onError) onError(error.errorMessage);
                return;
            }
        }
    }
    if (onSuccess) onSuccess(text);
}

} // namespace ZestLib::Internal
