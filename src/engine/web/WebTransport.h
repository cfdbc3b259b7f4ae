// What moves a web request's bytes: the transport seam, the shared exchange state, and the per-frame pump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Why a request ended without a reply. HTTP statuses of 400 and above are not transport errors.
enum class WebError { None, TimedOut, CannotResolve, CannotConnect, ConnectionLost, Aborted, Other };

struct WebFormPart {
    std::string name;
    std::string data;
    std::string fileName; // empty for a text field
    std::string contentType;
    bool isFile = false;
};

/// One request in flight, shared by the request object and its transport. Everything runs on the main
/// thread: transports call Receive and Finish only from inside Pump (or from Start/Cancel).
class WebExchange {
public:
    // What to send (fixed once sent).
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hasBody = false;
    std::vector<WebFormPart> form;
    bool hasForm = false;
    int timeoutSeconds = 0;
    std::filesystem::path downloadPath;

    // What came back.
    bool done = false;
    long responseCode = 0;
    std::string reply;
    WebError error = WebError::None;
    std::string errorDetail;
    double progress = 0;

    ~WebExchange();

    /// A piece of the reply body; false stops the transfer (a download file could not be written).
    /// Known status and length make a 2xx download stream into "<file>.part" and give progress.
    bool Receive(const char* data, std::size_t size, long status, std::int64_t expectedLength);
    /// Empty on success; else the readable error text (see WebRequest::Error).
    std::string ErrorText() const;
    /// Ends the exchange once: renames a complete 2xx download into place, removes the ".part" otherwise.
    void Finish(WebError error, long status, std::string detail = {});
    /// Body bytes received so far, whether kept in memory or written to a download file.
    std::int64_t Received() const { return received_; }

private:
    std::filesystem::path PartPath() const;
    void ClosePart(bool keep);
    int partFd_ = -1;
    std::int64_t received_ = 0;
    std::int64_t unsynced_ = 0;
};

/// The seam between requests and the network. The real one drives libcurl; tests may install another.
class WebTransport {
public:
    virtual ~WebTransport() = default;
    virtual void Start(const std::shared_ptr<WebExchange>& exchange) = 0;
    /// Stops a transfer without finishing it; the caller finishes the exchange.
    virtual void Cancel(WebExchange& exchange) = 0;
    /// Moves every transfer along as far as it can without waiting.
    virtual void Pump() = 0;
    virtual std::size_t ActiveCount() const = 0;
    /// Stops every transfer and hands their exchanges back, unfinished.
    virtual std::vector<std::shared_ptr<WebExchange>> TakeAll() = 0;
};

/// The requests' shared driver: at the start of each frame of every world a request was sent in (a pump in
/// that world's subsystem slot, gone with the world) it pumps the transport. Pump never waits for the network.
class Web {
public:
    static void Pump();
    static WebTransport& Transport();
    /// Installs a transport (null restores the real one). Requests in flight on the old one are aborted.
    static void SetTransport(std::unique_ptr<WebTransport> transport);
    /// Makes sure the current world pumps at the start of each of its frames.
    static void AttachToCurrentWorld();
};

/// The real transport over one libcurl multi handle. `trustedCaPem`, when given, is the one authority
/// (PEM) TLS peers must chain to in place of the system's: a test's own, for its loopback server. Peers
/// are verified either way.
std::unique_ptr<WebTransport> MakeCurlTransport(std::string trustedCaPem = {});

} // namespace engine
