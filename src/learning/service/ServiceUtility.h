// ServiceUtility: the cloud service's JSON request builders, its error reply and the shared reply check.
#pragma once

#include "engine/reflect/Json.h"
#include "engine/web/WebRequest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZestLib::Internal {

/// The service's error reply; it may also come inside a 2xx answer.
struct Error {
    std::string errorType;
    std::string errorMessage;
    std::vector<std::string> stackTrace;
};

void to_json(engine::Json& j, const Error& e);
/// Members are matched ignoring case; members of the wrong kind read as empty.
void from_json(const engine::Json& j, Error& e);

using TextCallback = std::function<void(const std::string&)>;

/// Everything is logged by its address with query credentials redacted; headers never are.
struct ServiceUtility {
    static constexpr int DefaultTimeout = 20;
    static constexpr const char* JsonContentType = "application/json";
    static constexpr const char* JsonAccept = "application/json; charset=UTF-8";
    /// Bodies and replies longer than this are logged cut, with TruncatedMarker after them.
    static constexpr std::size_t MaxLoggedLength = 10000;
    static constexpr const char* TruncatedMarker = "...{truncated}";

    /// A GET with the default time-out.
    static engine::WebRequest CreateJsonGetRequest(const std::string& url);

    /// A request of the given method with a JSON body and the JSON headers. bodyHoldsSecret: the body holds
    /// a password or pass code, so the request is logged by method and address only.
    static engine::WebRequest CreateJsonPostRequest(const std::string& url, const std::string& bodyText,
                                                    const std::string& method, bool bodyHoldsSecret = false);
    /// Byte bodies are sent as they are, with the same JSON headers, and never logged.
    static engine::WebRequest CreateJsonPostRequest(const std::string& url, const std::vector<std::uint8_t>& bodyBytes,
                                                    const std::string& method);
    /// Any other record (or JSON tree) is sent as its JSON text.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view> &&
                 !std::is_same_v<std::remove_cvref_t<T>, std::vector<std::uint8_t>>)
    static engine::WebRequest CreateJsonPostRequest(const std::string& url, const T& body, const std::string& method,
                                                    bool bodyHoldsSecret = false) {
        return CreateJsonPostRequest(url, ObjectToRequestText(body), method, bodyHoldsSecret);
    }

    /// The JSON text of a record, with the library's default settings (null for a default tree).
    template <class T>
    static std::string ObjectToRequestText(const T& body) {
        return engine::Json(body).dump();
    }

    /// Judges a finished request: a transport error, a status of 400 or more, a non-empty notExpect (an
    /// extra error text, appended to the reply) or a reply that is the service's error object (with
    /// errorType and errorMessage both set) goes to onError; anything else gives onSuccess the reply text.
    /// replyHoldsToken: the reply carries a session token, so it is logged without its text.
    static void CheckError(const engine::WebRequest& request, const TextCallback& onSuccess,
                           const TextCallback& onError, const std::string& notExpect = {},
                           bool replyHoldsToken = false);

    /// The text as it is logged: cut at MaxLoggedLength (on a character boundary) with the marker after it
    /// when it is that long or longer.
    static std::string LoggedText(std::string_view text);
};

} // namespace ZestLib::Internal
