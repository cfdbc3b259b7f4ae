/*
 * Polls the cloud service with one GET at a time, replacing a failed check by a new one until a
 * check succeeds.
 */
#include "learning/service/WaitForConnection.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundation/region/RegionManager.h"

namespace ZestLib::Internal {

WaitForConnection::WaitForConnection(int checkTimeoutSeconds) : checkTimeout_(checkTimeoutSeconds) {
    SendConnectionCheckRequest();
}

void WaitForConnection::SendConnectionCheckRequest() {
    timeSinceRequest_ = 0;
    const std::string url = RegionManager::CloudUrl() + "/clients";
    engine::Debug::Log("Checking the connection: GET " + engine::RedactUrl(url));
    request_.emplace(engine::WebRequest::Get(url));
    request_->SetTimeout(checkTimeout_);
    request_->Send();
}

bool WaitForConnection::CheckFailed() const {
    return request_->IsDone() && (request_->IsNetworkError() || request_->IsHttpError());
}

// A check that fails after 3 s is repeated once the timer passes 10 s. The resend comes before the
// result is worked out, so the new, unfinished request keeps the wait going.
bool WaitForConnection::KeepWaiting() {
    timeSinceRequest_ += engine::Time::UnscaledDeltaTime();
    if (timeSinceRequest_ > RetryDelay && CheckFailed()) {
        WasDisconnected = true;
        SendConnectionCheckRequest();
    }
    return !request_->IsDone() || CheckFailed();
}

} // namespace ZestLib::Internal
