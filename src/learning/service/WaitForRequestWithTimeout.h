// WaitForRequestWithTimeout: a routine's wait for a request that gives up after its time-out plus a second of game time.
#pragma once

#include "engine/web/WebRequest.h"

#include <string>

namespace ZestLib::Internal {

/// Sends the request at construction; `co_await wait` in a routine, then read errorMessage(). The wait is
/// measured in scaled game time, so it stands still while the time scale is 0. When the request has not
/// finished after its time-out + 1 s, it is aborted and errorMessage() reads "Other timeout.".
class WaitForRequestWithTimeout {
public:
    static constexpr const char* TimeoutMessage = "Other timeout.";

    explicit WaitForRequestWithTimeout(engine::WebRequest request);
    WaitForRequestWithTimeout(const WaitForRequestWithTimeout&) = delete;
    WaitForRequestWithTimeout& operator=(const WaitForRequestWithTimeout&) = delete;

    /// Asked once per frame by the routine; false while it keeps waiting.
    bool IsDone() const;

    engine::WebRequest& Request() { return request_; }
    const engine::WebRequest& Request() const { return request_; }
    /// Empty until the wait gave up.
    const std::string& errorMessage() const { return errorMessage_; }
    /// Game seconds since the request was sent.
    float elapsedTime() const;

private:
    mutable engine::WebRequest request_;
    double startTime_ = 0;
    mutable std::string errorMessage_;
    mutable bool gaveUp_ = false;
};

} // namespace ZestLib::Internal
