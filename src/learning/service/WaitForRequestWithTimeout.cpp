// WaitForRequestWithTimeout: the game-clock limit around a request.
#include "learning/service/WaitForRequestWithTimeout.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace ZestLib::Internal {

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
} // namespace

WaitForRequestWithTimeout::WaitForRequestWithTimeout(engine::WebRequest request)
    : request_(std::move(request)), startTime_(engine::Time::TimeSinceStart()) {
    request_.Send();
}

float WaitForRequestWithTimeout::elapsedTime() const {
    return static_cast<float>(engine::Time::TimeSinceStart() - startTime_);
}

bool WaitForRequestWithTimeout::IsDone() const {
    if (gaveUp_ || request_.IsDone()) return true;
    // The elapsed time is a difference of the scaled clock, so asking twice in a frame counts no time twice.
    if (elapsedTime() <= static_cast<float>(request_.Timeout() + 1)) return false;
    request_.Abort();
    gaveUp_ = true;
    errorMessage_ = TimeoutMessage;
    engine::Debug::Log("after abort this webRequest:" + engine::RedactUrl(request_.Url()) +
                       ", httpError:" + Flag(request_.IsHttpError()) + ", networkError:" + Flag(request_.IsNetworkError()) +
                       ", isDone:" + Flag(request_.IsDone()));
    return true;
}

} // namespace ZestLib::Internal
