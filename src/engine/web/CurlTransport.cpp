// Part of WebTransport.h (MakeCurlTransport) and WebRequest (IsValidUrl): the real transport, every
// request an easy handle on one libcurl multi handle, moved on by Pump; the URL check uses its parser.
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

// Sorts curl's codes into the few kinds callers tell apart; the rest, such as TLS failures, too
// many redirects or a write the exchange refused, come out as Other.
WebError FromCurl(CURLcode code) {
    switch (code) {
    case CURLE_OK: return WebError::None;
    case CURLE_OPERATION_TIMEDOUT: return WebError::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return WebError::CannotResolve;
    case CURLE_COULDNT_CONNECT: return WebError::CannotConnect;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return WebError::ConnectionLost;
    default: return WebError::Other;
    }
}

// Curl keeps raw pointers to this object and its error buffer, so it must not move while the
// transfer runs; the list therefore holds unique_ptrs, not values. Holding the exchange keeps its
// body alive, which curl reads in place.
struct Transfer {
    std::shared_ptr<WebExchange> exchange;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Returning a count other than n makes curl abort with CURLE_WRITE_ERROR, which is how the
// exchange stops a download it refuses. The length is -1 when the server named none.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const std::size_t n = size * count;
    return t->exchange->Receive(data, n, status, length) ? n : 0;
}

class CurlTransport final : public WebTransport {
public:
    explicit CurlTransport(std::string trustedCaPem) : trustedCaPem_(std::move(trustedCaPem)) {
        // A function static, so the process-wide setup runs once however many transports are made.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        // Handles must leave the multi handle before it is cleaned up. The exchanges are dropped
        // without Finish; TakeAll beforehand hands them back.
        for (auto& t : transfers_) Release(*t);
        curl_multi_cleanup(multi_);
    }

    // Sets up the request and adds it to the multi handle; no data moves until Pump. If setup
    // fails, Finish is called before Start returns.
    void Start(const std::shared_ptr<WebExchange>& ex) override {
        auto t = std::make_unique<Transfer>();
        t->exchange = ex;
        CURL* e = t->easy = curl_easy_init();
        if (!e) {
            ex->Finish(WebError::Other, 0, "cannot make a transfer");
            return;
        }
        curl_easy_setopt(e, CURLOPT_URL, ex->url.c_str());
        // Keeps curl from using signals for its timeouts, which do not go well with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A request begun over https never falls back to plain http through a redirect.
        const bool secure = ex->url.rfind("https:", 0) == 0 || ex->url.rfind("HTTPS:", 0) == 0;
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!trustedCaPem_.empty()) {
            curl_blob ca{trustedCaPem_.data(), trustedCaPem_.size(), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &ca);
        }
        // Covers the whole transfer, connecting included; 0 means no limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(ex->timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

        const std::string& method = ex->method;
        if (ex->hasForm) {
            t->mime = curl_mime_init(e);
            for (auto& part : ex->form) {
                curl_mimepart* p = curl_mime_addpart(t->mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (part.isFile) {
                    curl_mime_filename(p, part.fileName.c_str());
                    curl_mime_type(p, part.contentType.c_str());
                }
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else if (ex->hasBody) {
            // The size is given because a body may hold zero bytes, and curl does not copy the
            // body: it must stay unchanged until Release.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex->body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, ex->body.data());
        } else if (method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (method == "POST") {
            // Without an explicit empty body curl would ask its read callback for the data, which
            // by default reads standard input.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
        }
        // The options above imply a method; any other (DELETE with a body, say) is named outright.
        const char* implied = ex->hasForm || ex->hasBody || method == "POST" ? "POST" : method == "HEAD" ? "HEAD" : "GET";
        // A DELETE with a body implies POST, so DELETE is set by name; a plain GET matches and
        // needs nothing.
        if (method != implied) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());

        for (auto& [name, value] : ex->headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        // Never wait for a "100 Continue" before sending a body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            Release(*t);
            ex->Finish(WebError::Other, 0, "cannot start the transfer");
            return;
        }
        transfers_.push_back(std::move(t));
    }

    // Ends the transfer without calling Finish; an exchange that is not running here is ignored.
    void Cancel(WebExchange& ex) override {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->exchange.get() == &ex; });
        if (it == transfers_.end()) return;
        Release(**it);
        transfers_.erase(it);
    }

    // Moves all transfers on without blocking, then finishes those that are done.
    void Pump() override {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& u) { return u.get() == t; });
            if (it == transfers_.end()) continue;
            const CURLcode code = msg->data.result;
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // Everything needed is copied out first: Release invalidates msg and the erase
            // destroys t. Finish comes last, when the list no longer holds the entry, so code it
            // runs may start or cancel transfers.
            auto ex = t->exchange;
            std::string detail = code == CURLE_OK ? std::string() : (t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code));
            // A write refused by the exchange keeps the exchange's own reason.
            if (code == CURLE_WRITE_ERROR && !ex->errorDetail.empty()) detail.clear();
            Release(*t);
            transfers_.erase(it);
            ex->Finish(FromCurl(code), status, std::move(detail));
        }
    }

    std::size_t ActiveCount() const override { return transfers_.size(); }

    // Stops every transfer and hands the exchanges over unfinished; none of them gets a Finish
    // here.
    std::vector<std::shared_ptr<WebExchange>> TakeAll() override {
        std::vector<std::shared_ptr<WebExchange>> out;
        for (auto& t : transfers_) {
            out.push_back(t->exchange);
            Release(*t);
        }
        transfers_.clear();
        return out;
    }

private:
    // The easy handle goes first, since it still refers to the form and headers. Pointers are
    // nulled, so a second call does nothing.
    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.mime) curl_mime_free(t.mime);
        t.mime = nullptr;
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::string trustedCaPem_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace

std::unique_ptr<WebTransport> MakeCurlTransport(std::string trustedCaPem) {
    return std::make_unique<CurlTransport>(std::move(trustedCaPem));
}

// Judged by the same parser the transfers use, so what passes here is what curl will accept.
bool WebRequest::IsValidUrl(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    // Flags of 0 neither guess nor default a scheme, so a bare host name fails here.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // The strings are compared only if both were fetched, so neither is null here. An ftp address
    // parses but is refused.
    ok = ok && (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0) && host[0] != '\0';
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

} // namespace engine
