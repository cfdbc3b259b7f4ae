// A non-blocking HTTP(S) request driven by the frame loop; awaitable from routines.
#pragma once

#include "engine/web/WebTransport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// A multipart form: text fields and file fields, sent in the order added; names may repeat.
class WebForm {
public:
    void AddField(std::string name, std::string value);
    void AddFile(std::string name, std::string data, std::string fileName,
                 std::string contentType = "application/octet-stream");
    const std::vector<WebFormPart>& Parts() const { return parts_; }

private:
    std::vector<WebFormPart> parts_;
};

/// Set up, Send, then poll IsDone once per frame or `co_await request` in a routine. The world pumps the
/// transfer during FrameStarted, so results appear between frames and never block one. Destroying a
/// request in flight aborts it. TLS peers are always verified; redirects are followed
/// (http and https only). Headers are never logged.
class WebRequest {
public:
    WebRequest(std::string method, std::string url);
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    static WebRequest Get(std::string url);
    static WebRequest Delete(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string contentType);
    static WebRequest Post(std::string url, WebForm form);
    /// A GET whose reply goes straight into the file (see SetDownloadFile).
    static WebRequest Download(std::string url, std::filesystem::path file);

    void SetHeader(std::string name, std::string value);
    /// A raw body (any method, DELETE included) sent with the given content type.
    void SetBody(std::string body, std::string contentType);
    void SetForm(WebForm form);
    /// Whole seconds for the whole transfer; 0 waits for ever.
    void SetTimeout(int seconds);
    /// A 2xx reply streams into "<file>.part", renamed to the file only once complete; any failure removes
    /// the ".part" and leaves an older file untouched. Other replies stay in memory (Text()). The file's
    /// folder must exist.
    void SetDownloadFile(std::filesystem::path file);

    /// Starts the transfer and hooks the pump on the current world's frame; later calls do nothing.
    /// Sent with no world, it moves only when something calls Web::Pump.
    void Send();
    /// Stops the transfer: done at once, with a transport error and no download left behind.
    void Abort();

    bool IsSent() const;
    bool IsDone() const;
    /// Ended without an HTTP reply (time-out, name, connection, abort).
    bool IsNetworkError() const;
    /// Ended with a status of 400 or above.
    bool IsHttpError() const;
    /// 0 until a reply status arrived.
    long ResponseCode() const;
    WebError ErrorKind() const;
    /// Empty on success; else a readable text: "Request timeout: …", "Cannot resolve destination host",
    /// "Cannot connect to destination host", "Connection lost: …", "Request aborted", or "HTTP/1.1 404 Not Found".
    std::string Error() const;
    /// The reply body (not a download's, which is in its file).
    const std::string& Text() const;
    std::span<const std::uint8_t> Bytes() const;
    /// 0..1 while the body arrives (when its length is known), 1 once a reply completed.
    double DownloadProgress() const;
    /// Body bytes received so far (a download's included); grows also when the length is unknown.
    std::int64_t DownloadedBytes() const;

    const std::string& Method() const;
    const std::string& Url() const;
    int Timeout() const;

    /// Whether the address is one a request can be sent to: an absolute http or https address with a host.
    static bool IsValidUrl(const std::string& url);
    /// Percent-encodes everything but letters, digits and "-_.~" (UTF-8 bytes one by one).
    static std::string EscapeUrl(std::string_view text);

private:
    WebExchange& Ex() const { return *exchange_; }
    std::shared_ptr<WebExchange> exchange_;
    bool sent_ = false;
};

/// The address with credentials removed: user info before the host, and the values of query entries
/// whose names suggest a secret (key, token, secret, password, pass code, auth, signature) become "REDACTED".
/// Use it on every address before it is logged or stored.
std::string RedactUrl(std::string_view url);

/// "HTTP/1.1 404 Not Found" style text for a status.
std::string HttpStatusText(long status);

} // namespace engine
