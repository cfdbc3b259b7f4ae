/*
 * Carries a web request from set-up to its result. A WebRequest fills in an exchange that it
 * shares with the transport; Send hands it over, the transport feeds body pieces to Receive, and
 * Finish settles the status, the error and the download file. The request's getters then read that
 * same exchange. Set-up calls are ignored once the request is sent, and Finish acts only the first
 * time, so a result cannot change afterwards. The helpers at the end encode text and remove
 * credentials from addresses before they are logged.
 */
#include "engine/web/WebRequest.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

namespace engine {

namespace {
// The fallback handed to the settings lookup, 67,108,864 bytes. It bounds replies held in memory,
// not downloads.
constexpr std::int64_t kDefaultMaxReplyBytes = 64LL * 1024 * 1024;
} // namespace

// ---- exchange --------------------------------------------------------------------------------------

WebExchange::~WebExchange() { ClosePart(false); }

// Appends to the path's text without a separator, so "saves/a.zip" gives "saves/a.zip.part": the
// part file sits in the same folder as its target.
std::filesystem::path WebExchange::PartPath() const {
    auto p = downloadPath;
    p += ".part";
    return p;
}

// Does nothing when no part file is open, so it may be called again at any stage. A failed fsync
// turns a wanted keep into a delete; the caller is not told directly, but Finish then has no
// source left to move and reports the download as failed.
void WebExchange::ClosePart(bool keep) {
    if (partFd_ < 0) return;
    if (keep && ::fsync(partFd_) != 0) keep = false;
    ::close(partFd_);
    partFd_ = -1;
    if (!keep) Files::Delete(PartPath());
}

// The byte count grows before any check, so a piece that is then refused is still counted.
bool WebExchange::Receive(const char* data, std::size_t size, long status, std::int64_t expectedLength) {
    received_ += static_cast<std::int64_t>(size);
    // Held below 1 because only Finish may report completion, even if more bytes arrive than were
    // announced. With 250 of 1000 bytes in, progress is 0.25; without a positive length it stays
    // as it was.
    if (expectedLength > 0) progress = std::min(0.999, static_cast<double>(received_) / static_cast<double>(expectedLength));
    const bool toFile = !downloadPath.empty() && status >= 200 && status < 300;
    if (!toFile) {
        // A reply held in memory is bounded, so a hostile or broken server cannot exhaust it.
        const auto cap = Settings::Int("maxReplyBytes", kDefaultMaxReplyBytes);
        // Tested before appending, so the reply never grows past the cap: with a cap of 100 and 90
        // bytes held, a piece of 10 fits and one of 11 is refused. A setting of zero or less lifts
        // the limit.
        if (cap > 0 && static_cast<std::int64_t>(reply.size() + size) > cap) {
            errorDetail = "the reply is larger than " + std::to_string(cap) + " bytes (the setting \"maxReplyBytes\")";
            return false;
        }
        reply.append(data, size);
        return true;
    }
    // The file is opened at the first piece of a 2xx body, not at Send, and O_TRUNC drops whatever
    // an earlier run left under that name.
    if (partFd_ < 0) {
        // Downloads may hold a child's work: only the user reads them.
        partFd_ = ::open(PartPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (partFd_ < 0) {
            errorDetail = std::string("cannot write the download file: ") + std::strerror(errno);
            return false;
        }
    }
    // One write may take fewer bytes than offered, so the loop moves on by what was accepted. An
    // interrupted write is simply tried again.
    while (size > 0) {
        ssize_t n = ::write(partFd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            errorDetail = std::string("cannot write the download file: ") + std::strerror(errno);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        unsynced_ += static_cast<std::int64_t>(n);
    }
    // Start write-back as the file grows (without waiting), so the final fsync has little left to wait for.
    if (unsynced_ >= (1 << 20)) {
        ::sync_file_range(partFd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        // Counting starts over, so the next write-back is asked for after at least another
        // 1,048,576 bytes. Zero offset and zero length in the call above cover the file up to its
        // end.
        unsynced_ = 0;
    }
    return true;
}

// The first call wins: an abort that arrives after completion, or a second abort, changes nothing.
void WebExchange::Finish(WebError e, long status, std::string detail) {
    if (done) return;
    done = true;
    error = e;
    responseCode = status;
    // An empty detail keeps the text Receive may have stored, so its reason for stopping the
    // transfer survives.
    if (!detail.empty()) errorDetail = std::move(detail);
    // A 404 without a transport error is not complete, so it leaves no download file, yet its
    // error stays None and it counts as an HTTP error.
    const bool complete = e == WebError::None && status >= 200 && status < 300;
    if (!downloadPath.empty()) {
        bool kept = false;
        if (complete) {
            if (partFd_ < 0) {
                // An empty 2xx body still makes an (empty) file.
                partFd_ = ::open(PartPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            }
            if (partFd_ >= 0) {
                // The part file is synced and closed before it takes the final name, so that name
                // does not appear over data still waiting to be written.
                ClosePart(true);
                kept = Files::Move(PartPath(), downloadPath);
            }
            // A reply that arrived whole still ends as an error if its file could not be placed.
            // The response code keeps its 2xx value, so a status of 200 alone does not prove that
            // the file exists.
            if (!kept) {
                Files::Delete(PartPath());
                error = WebError::Other;
                errorDetail = "the download could not be put in place";
                Debug::LogWarning("Download kept no file: " + RedactUrl(url));
            }
        } else {
            ClosePart(false);
            // ClosePart deletes only a file this exchange opened; this also removes a part left by
            // an earlier run when no body piece was written this time.
            Files::Delete(PartPath());
        }
    }
    // An HTTP error such as 404 also counts as fully received. After a transport error the last
    // value stays, at most 0.999.
    if (error == WebError::None && status > 0) progress = 1;
    // Only the redacted address is logged, never headers or bodies.
    if (error != WebError::None && error != WebError::Aborted) Debug::LogWarning("Request to " + RedactUrl(url) + " failed: " + ErrorText());
}

// The stored detail is added for two kinds only: Other with "the download could not be put in
// place" reads "Network error: the download could not be put in place".
std::string WebExchange::ErrorText() const {
    auto with = [&](std::string text) { return errorDetail.empty() ? text : text + ": " + errorDetail; };
    switch (error) {
    case WebError::None: return responseCode >= 400 ? HttpStatusText(responseCode) : std::string();
    case WebError::TimedOut: return "Request timeout: no complete reply within " + std::to_string(timeoutSeconds) + " s";
    case WebError::CannotResolve: return "Cannot resolve destination host";
    case WebError::CannotConnect: return "Cannot connect to destination host";
    case WebError::ConnectionLost: return with("Connection lost");
    case WebError::Aborted: return "Request aborted";
    case WebError::Other: return with("Network error");
    }
    return {};
}

// ---- driver ----------------------------------------------------------------------------------------

namespace {

// Holds the one transport shared by all requests. It starts out null, and callers must allow for
// that.
std::unique_ptr<WebTransport>& TransportSlot() {
    static std::unique_ptr<WebTransport> transport;
    return transport;
}

// Pumps the transport at the start of each frame of the world it lives in (its subsystem slot).
class WebPump {
public:
    // The hook is kept so that the destructor can remove exactly this subscription.
    explicit WebPump(World& world) : world_(world), hook_(world.FrameStarted.Add([] { Web::Pump(); })) {}
    ~WebPump() { world_.FrameStarted.Remove(hook_); }
    // A copy would remove the same hook a second time, so copying is ruled out.
    WebPump(const WebPump&) = delete;
    WebPump& operator=(const WebPump&) = delete;

private:
    // Must outlive the pump, since the destructor still reaches into it.
    World& world_;
    Connection hook_;
};

} // namespace

// Builds the libcurl transport on first use, which is also how a null passed to SetTransport
// brings it back.
WebTransport& Web::Transport() {
    auto& transport = TransportSlot();
    if (!transport) transport = MakeCurlTransport();
    return *transport;
}

// The old transport gives up its exchanges before it is replaced, and each is finished here
// because TakeAll leaves them unfinished. Without that, their requests would never become done.
void Web::SetTransport(std::unique_ptr<WebTransport> transport) {
    auto& current = TransportSlot();
    if (current)
        for (auto& ex : current->TakeAll()) ex->Finish(WebError::Aborted, 0);
    current = std::move(transport);
}

// Reads the slot directly instead of calling Transport, so a frame without requests does not
// create a transport.
void Web::Pump() {
    auto& transport = TransportSlot();
    if (transport && transport->ActiveCount() > 0) transport->Pump();
}

void Web::AttachToCurrentWorld() {
    if (World* w = World::Current()) w->Subsystem<WebPump>();
}

// ---- form and request ------------------------------------------------------------------------------

void WebForm::AddField(std::string name, std::string value) {
    parts_.push_back(WebFormPart{std::move(name), std::move(value), {}, {}, false});
}

void WebForm::AddFile(std::string name, std::string data, std::string fileName, std::string contentType) {
    // The closing true marks a file even when its file name is empty; AddField passes false.
    parts_.push_back(WebFormPart{std::move(name), std::move(data), std::move(fileName), std::move(contentType), true});
}

WebRequest::WebRequest(std::string method, std::string url) : exchange_(std::make_shared<WebExchange>()) {
    Ex().method = std::move(method);
    Ex().url = std::move(url);
}

// The transport refers to the exchange, not to the request object, so a request can be moved
// during its transfer. The emptied source has no exchange left, and its destructor aborts nothing.
WebRequest::WebRequest(WebRequest&& o) noexcept : exchange_(std::move(o.exchange_)), sent_(o.sent_) {}

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    if (this != &o) {
        // The request being replaced is stopped first, or its transfer would run on with nobody to
        // read the result.
        if (exchange_) Abort();
        exchange_ = std::move(o.exchange_);
        sent_ = o.sent_;
    }
    return *this;
}

WebRequest::~WebRequest() {
    if (exchange_ && sent_ && !exchange_->done) Abort();
}

WebRequest WebRequest::Get(std::string url) { return WebRequest("GET", std::move(url)); }
WebRequest WebRequest::Delete(std::string url) { return WebRequest("DELETE", std::move(url)); }

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r("POST", std::move(url));
    r.SetBody(std::move(body), std::move(contentType));
    return r;
}

WebRequest WebRequest::Post(std::string url, WebForm form) {
    WebRequest r("POST", std::move(url));
    r.SetForm(std::move(form));
    return r;
}

WebRequest WebRequest::Download(std::string url, std::filesystem::path file) {
    WebRequest r("GET", std::move(url));
    r.SetDownloadFile(std::move(file));
    return r;
}

// Names match regardless of case and the first spelling stays: setting "content-type" after
// "Content-Type" changes the value of the existing entry instead of adding a second.
void WebRequest::SetHeader(std::string name, std::string value) {
    if (sent_) return;
    auto& headers = Ex().headers;
    for (auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) {
            h.second = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

// Body and form exclude each other through their flags, so whichever was set last is the one
// marked for sending.
void WebRequest::SetBody(std::string body, std::string contentType) {
    if (sent_) return;
    Ex().body = std::move(body);
    Ex().hasBody = true;
    Ex().hasForm = false;
    // An empty content type leaves a header set earlier as it is.
    if (!contentType.empty()) SetHeader("Content-Type", std::move(contentType));
}

void WebRequest::SetForm(WebForm form) {
    if (sent_) return;
    Ex().form = form.Parts();
    Ex().hasForm = true;
    Ex().hasBody = false;
}

void WebRequest::SetTimeout(int seconds) {
    // Negative values become 0, so -5 also means no time limit.
    if (!sent_) Ex().timeoutSeconds = std::max(0, seconds);
}

void WebRequest::SetDownloadFile(std::filesystem::path file) {
    if (!sent_) Ex().downloadPath = std::move(file);
}

void WebRequest::Send() {
    // A request aborted before it was sent is already done and never starts.
    if (sent_ || !exchange_ || Ex().done) return;
    // Set before Start, because a transport may finish the exchange from inside that call.
    sent_ = true;
    Web::AttachToCurrentWorld();
    Web::Transport().Start(exchange_);
}

// Cancel only stops the transfer, so Finish must follow to mark the request done and remove the
// part file. An unsent request skips the transport. A status that already arrived is kept.
void WebRequest::Abort() {
    if (!exchange_ || Ex().done) return;
    if (sent_) Web::Transport().Cancel(Ex());
    Ex().Finish(WebError::Aborted, Ex().responseCode);
}

bool WebRequest::IsSent() const { return sent_; }
bool WebRequest::IsDone() const { return exchange_ && Ex().done; }
// This and IsHttpError are never both true: a time-out counts here even if a status had arrived,
// while a plain 404 counts only there.
bool WebRequest::IsNetworkError() const { return IsDone() && Ex().error != WebError::None; }
bool WebRequest::IsHttpError() const { return IsDone() && Ex().error == WebError::None && Ex().responseCode >= 400; }
long WebRequest::ResponseCode() const { return exchange_ ? Ex().responseCode : 0; }
WebError WebRequest::ErrorKind() const { return exchange_ ? Ex().error : WebError::None; }

std::string WebRequest::Error() const { return IsDone() ? Ex().ErrorText() : std::string(); }

// The shared empty string keeps the returned reference valid for a request that was moved from.
const std::string& WebRequest::Text() const {
    static const std::string empty;
    return exchange_ ? Ex().reply : empty;
}

// A view into the reply, not a copy: another piece arriving may move the text and leave the span
// dangling, so take it once the request is done.
std::span<const std::uint8_t> WebRequest::Bytes() const {
    const auto& t = Text();
    return {reinterpret_cast<const std::uint8_t*>(t.data()), t.size()};
}

double WebRequest::DownloadProgress() const { return exchange_ ? Ex().progress : 0; }
std::int64_t WebRequest::DownloadedBytes() const { return exchange_ ? Ex().Received() : 0; }

const std::string& WebRequest::Method() const {
    static const std::string empty;
    return exchange_ ? Ex().method : empty;
}

const std::string& WebRequest::Url() const {
    static const std::string empty;
    return exchange_ ? Ex().url : empty;
}

int WebRequest::Timeout() const { return exchange_ ? Ex().timeoutSeconds : 0; }

// ---- address helpers -------------------------------------------------------------------------------

std::string WebRequest::EscapeUrl(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes above 127 do not become negative table indexes below. A space gives "%20"
    // and the two UTF-8 bytes of "é" give "%C3%A9". A slash is encoded too, so pass single
    // components, not a whole address.
    for (unsigned char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {

// Longer words match anywhere in the name, so "api_key" counts, and so does "monkey". The short
// ones must be the whole name, since "pass" would otherwise match "compass".
bool IsSecretName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    static constexpr std::string_view kParts[] = {"key", "token", "secret", "password", "passwd", "passcode", "auth", "signature", "credential"};
    for (auto part : kParts)
        if (lower.find(part) != std::string::npos) return true;
    return lower == "sig" || lower == "pass" || lower == "pwd" || lower == "code";
}

} // namespace

// The fragment is cut off first and the query next, so that a "?" or "@" inside them is not taken
// for a part of the address before them.
std::string RedactUrl(std::string_view url) {
    std::string_view fragment;
    if (auto hash = url.find('#'); hash != std::string_view::npos) {
        fragment = url.substr(hash);
        url = url.substr(0, hash);
    }
    std::string_view query;
    if (auto q = url.find('?'); q != std::string_view::npos) {
        query = url.substr(q + 1);
        url = url.substr(0, q);
    }
    std::string out;
    // User info ("user:password@") sits between "//" and the first "/" of the path.
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        auto authorityStart = scheme + 3;
        auto authorityEnd = url.find('/', authorityStart);
        auto authority = url.substr(authorityStart, authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - authorityStart);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            out.append(url.substr(0, authorityStart));
            out.append("REDACTED@");
            out.append(url.substr(authorityStart + at + 1));
        } else {
            out.append(url);
        }
    } else {
        out.append(url);
    }
    if (!query.empty()) {
        out += '?';
        // The bound includes the query's size so that an empty last entry keeps its "&": "a=1&"
        // comes out unchanged. "token=abc&page=2" becomes "token=REDACTED&page=2".
        for (std::size_t start = 0; start <= query.size();) {
            auto end = std::min(query.find('&', start), query.size());
            auto entry = query.substr(start, end - start);
            auto eq = entry.find('=');
            if (start > 0) out += '&';
            if (eq != std::string_view::npos && IsSecretName(entry.substr(0, eq))) {
                out.append(entry.substr(0, eq));
                out.append("=REDACTED");
            } else {
                out.append(entry);
            }
            start = end + 1;
        }
    }
    out.append(fragment);
    return out;
}

std::string HttpStatusText(long status) {
    static constexpr std::pair<long, const char*> kReasons[] = {
        {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {413, "Payload Too Large"}, {415, "Unsupported Media Type"}, {422, "Unprocessable Entity"},
        {429, "Too Many Requests"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    for (auto& [code, reason] : kReasons)
        if (code == status) return "HTTP/1.1 " + std::to_string(status) + " " + reason;
    return "HTTP/1.1 " + std::to_string(status) + (status >= 500 ? " Server Error" : status >= 400 ? " Client Error" : "");
}

} // namespace engine
