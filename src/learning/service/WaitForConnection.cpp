#include "learning/service/WaitForConnection.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundation/region/RegionManager.h"

namespace ZestLib::Internal {

WaitForConnection::WaitForConnection(int checkTimeoutSeconds) : checkTimeout(checkTimeoutSeconds) {
    SendConnectionCheckRequest();
}

void WaitForConnection::SendConnectionCheckRequest() {
    timeSinceRequest = 0;
    const std::string url = RegionManager::CloudUrl() + "/clients";
    engine::Debug::Log("Checking the connection: GET " + engine::RedactUrl(url));
    request.emplace(engine::WebRequest::Get(url));
    request->SetTimeout(checkTimeout);
    request->Send();
}

bool WaitForConnection::CheckFailed() const {
    return request->IsDone() && (request->IsNetworkError() || request->IsHttpError());
}

bool WaitForConnection::KeepWaiting() {
    timeSinceRequest += engine::Time::UnscaledDeltaTime();
    if (timeSinceRequest > RetryDelay && CheckFailed()) {
        WasDisconnected = true;
        SendConnectionCheckRequest();
    }
    return !request->IsDone() || CheckFailed();
}

} // namespace ZestLib::Internal
