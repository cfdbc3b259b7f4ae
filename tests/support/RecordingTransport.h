// A web transport for tests that keeps a copy of every request's raw body and sends it on the real one.
#pragma once

#include "support/StubTransport.h"

#include "engine/web/WebTransport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// What a multipart reader on the far side cannot show: the bytes exactly as they leave.
class RecordingTransport final : public engine::WebTransport {
public:
    struct Sent {
        std::string url, body;
    };
    std::vector<Sent> sent;

    RecordingTransport() : inner_(engine::MakeCurlTransport()) {}
    void Start(const std::shared_ptr<engine::WebExchange>& exchange) override {
        sent.push_back({exchange->url, exchange->body});
        inner_->Start(exchange);
    }
    void Cancel(engine::WebExchange& exchange) override { inner_->Cancel(exchange); }
    void Pump() override { inner_->Pump(); }
    std::size_t ActiveCount() const override { return inner_->ActiveCount(); }
    std::vector<std::shared_ptr<engine::WebExchange>> TakeAll() override { return inner_->TakeAll(); }

private:
    std::unique_ptr<engine::WebTransport> inner_;
};

using ScopedRecordingTransport = ScopedTransport<RecordingTransport>;

} // namespace testing_support
