// WaitForConnection: a routine wait that ends once the cloud service answers "/clients" again.
#pragma once

#include "engine/web/WebRequest.h"

#include <optional>

namespace ZestLib::Internal {

/// Sends its first check at construction. Awaited in a routine, it is asked once per frame: after a
/// failed check (no reply, or an HTTP error) it checks again once more than RetryDelay seconds of
/// unscaled time passed since the last check was sent. A check that gets no reply gives up after its
/// own time-out. WasDisconnected tells whether any check failed past the retry delay.
class WaitForConnection {
public:
    static constexpr double RetryDelay = 10.0;
    static constexpr int DefaultCheckTimeout = 20;

    explicit WaitForConnection(int checkTimeoutSeconds = DefaultCheckTimeout);

    /// False once a check succeeded; asked once per frame.
    bool KeepWaiting();
    bool IsDone() { return !KeepWaiting(); }

    bool WasDisconnected = false;

private:
    void SendConnectionCheckRequest();
    bool CheckFailed() const;

    float timeSinceRequest_ = 0;
    int checkTimeout_;
    std::optional<engine::WebRequest> request_;
};

} // namespace ZestLib::Internal
