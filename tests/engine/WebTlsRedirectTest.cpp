// Redirects keep https once begun: a TLS loopback server with a certificate made here, trusted by this
// test's transport alone.
#include "engine/web/WebRequest.h"
#include "support/TestWorld.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace engine;

namespace {

struct FreeKey {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeCert {
    void operator()(X509* c) const { X509_free(c); }
};

/// A self-signed certificate for 127.0.0.1, valid for a day.
struct LoopbackIdentity {
    // Each handle is null if OpenSSL cannot create its object; the test asserts both before it
    // uses the identity.
    std::unique_ptr<EVP_PKEY, FreeKey> key{EVP_EC_gen("P-256")};
    std::unique_ptr<X509, FreeCert> cert{X509_new()};

    LoopbackIdentity() {
        X509* c = cert.get();
        // X.509 versions are stored counting from zero, so 2 means version 3, the one that may
        // carry the extensions added below.
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        // The start lies a minute in the past, so the certificate is already valid when the
        // handshake checks it.
        X509_gmtime_adj(X509_getm_notBefore(c), -60);
        X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
        X509_set_pubkey(c, key.get());
        X509_NAME* name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer is a copy of the subject, which makes the certificate self-issued. The name
        // must be filled in before this copy is taken.
        X509_set_issuer_name(c, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate stands as both issuer and subject of its own extensions. No
        // configuration database is needed, because the values below are complete strings.
        X509V3_set_ctx(&ctx, c, c, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                         std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                         std::pair{NID_subject_alt_name, "IP:127.0.0.1"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // The certificate takes its own copy, with -1 meaning append, so the extension made
            // here must still be freed.
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field set above; a later change
        // would invalidate it.
        X509_sign(c, key.get(), EVP_sha256());
    }

    std::string Pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert.get());
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        // The data pointer leads into the BIO's own buffer, which has no terminating zero. The
        // text is therefore copied by length, and before BIO_free releases it.
        std::string pem(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return pem;
    }
};

/// A server of either kind listening on 127.0.0.1 in its own thread.
class Listening {
public:
    explicit Listening(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        // Binding happens in the constructing thread, so Port() is known as soon as the
        // constructor returns. Only the accept loop runs in the new thread.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~Listening() {
        // Stopping makes listen_after_bind return, which lets the join finish. The thread uses
        // server_, so it must end before the members are destroyed.
        server_->stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(WebTlsRedirect, HttpsFollowsARedirectToHttpsAndRefusesOneToHttp) {
    testing_support::TestWorld world;
    const LoopbackIdentity identity;
    ASSERT_TRUE(identity.key && identity.cert);
    Web::SetTransport(MakeCurlTransport(identity.Pem()));
    struct RestoreTransport {
        // A destructor also runs when an ASSERT returns early, so the transport that trusts this
        // certificate never stays set for later tests.
        ~RestoreTransport() { Web::SetTransport(nullptr); }
    } restore;

    // Handlers run on the server's thread while the test reads the count, hence the atomic. It is
    // declared before the servers so that it outlives them.
    std::atomic<int> plainHits = 0;
    std::string secureBase; // set before any request is sent
    auto plainServer = std::make_unique<httplib::Server>();
    plainServer->Get("/plain", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain", "text/plain");
    });
    // The TLS port is not known yet, so the handler captures secureBase by reference and reads it
    // when a request arrives.
    plainServer->Get("/up", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(secureBase + "/secret"); });
    Listening plain(std::move(plainServer));
    const std::string plainBase = "http://127.0.0.1:" + std::to_string(plain.Port());

    auto secureServer = std::make_unique<httplib::SSLServer>(identity.cert.get(), identity.key.get());
    ASSERT_TRUE(secureServer->is_valid());
    secureServer->Get("/to-https", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(secureBase + "/secret"); });
    secureServer->Get("/to-http", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plainBase + "/plain"); });
    secureServer->Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    Listening secure(std::move(secureServer));
    secureBase = "https://127.0.0.1:" + std::to_string(secure.Port());

    // A request finishes while the world is stepped, so it must be pumped until done. A timeout
    // fails the test but still returns the request for the checks that follow.
    auto run = [&](const std::string& url) {
        auto r = WebRequest::Get(url);
        r.Send();
        EXPECT_TRUE(world.StepUntil([&] { return r.IsDone(); }, 10));
        return r;
    };
    auto followed = run(secureBase + "/to-https");
    EXPECT_EQ(followed.ResponseCode(), 200) << followed.Error();
    EXPECT_EQ(followed.Text(), "secret");

    auto refused = run(secureBase + "/to-http");
    EXPECT_NE(refused.Error(), "");
    EXPECT_NE(refused.Text(), "plain");
    // An error alone could also come after the insecure fetch. A count of zero proves that the
    // plain server's page was never requested.
    EXPECT_EQ(plainHits, 0);

    // Plain http may still go on to https.
    auto upgraded = run(plainBase + "/up");
    EXPECT_EQ(upgraded.Text(), "secret") << upgraded.Error();
}

} // namespace
