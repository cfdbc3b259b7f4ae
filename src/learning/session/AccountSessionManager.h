// AccountSessionManager: the logged-in teacher, parent or administrator, kept across restarts.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/session/AccountSession.h"

#include "engine/core/Event.h"

#include <memory>

namespace ZestLib {

/// The current session lives in memory and under "AccountSession" in the device preference store. When
/// the manager wakes it makes the stored session current, unless it has expired or cannot be read.
class AccountSessionManager : public ManagerBehaviour<AccountSessionManager> {
public:
    static constexpr const char* AccountSessionPref = "AccountSession";

    /// Raised when a session that is not a parent's becomes current.
    engine::SceneEvent<> onTeacherOrAdminLoggedIn;
    /// Raised when a parent's session becomes current.
    engine::SceneEvent<> onParentLoggedIn;

    void Awake() override;

    /// Null when nobody is logged in.
    std::shared_ptr<AccountSession> Session() const { return session_; }
    /// Ignored for null; otherwise makes it current and saves it.
    void SetFromSession(std::shared_ptr<AccountSession> session);
    /// Deletes the stored session and makes none current.
    void ResetSession();

private:
    void MakeCurrent(std::shared_ptr<AccountSession> session);

    std::shared_ptr<AccountSession> session_;
};

} // namespace ZestLib
