// A web transport for tests that sends nothing: each request ends on the next pump with a set outcome.
#pragma once

#include "engine/web/WebTransport.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// By default every request fails as if its host name could not be resolved.
class StubTransport final : public engine::WebTransport {
public:
    engine::WebError error = engine::WebError::CannotResolve;
    long status = 0;
    std::string reply;
    std::vector<std::string> urls; // every address started, in order

    void Start(const std::shared_ptr<engine::WebExchange>& exchange) override {
        urls.push_back(exchange->url);
        pending_.push_back(exchange);
    }
    void Cancel(engine::WebExchange& exchange) override {
        std::erase_if(pending_, [&](auto& p) { return p.get() == &exchange; });
    }
    void Pump() override {
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& ex : batch) {
            if (!reply.empty()) ex->Receive(reply.data(), reply.size(), status, static_cast<std::int64_t>(reply.size()));
            ex->Finish(error, status);
        }
    }
    std::size_t ActiveCount() const override { return pending_.size(); }
    std::vector<std::shared_ptr<engine::WebExchange>> TakeAll() override {
        auto all = std::move(pending_);
        pending_.clear();
        return all;
    }

private:
    std::vector<std::shared_ptr<engine::WebExchange>> pending_;
};

/// Installs a transport of type T for one scope and puts the real one back afterwards.
template <class T>
class ScopedTransport {
public:
    ScopedTransport() {
        auto t = std::make_unique<T>();
        t_ = t.get();
        engine::Web::SetTransport(std::move(t));
    }
    ~ScopedTransport() { engine::Web::SetTransport(nullptr); }
    ScopedTransport(const ScopedTransport&) = delete;
    ScopedTransport& operator=(const ScopedTransport&) = delete;
    T& operator*() { return *t_; }
    T* operator->() { return t_; }

private:
    T* t_;
};

using ScopedStubTransport = ScopedTransport<StubTransport>;

} // namespace testing_support
