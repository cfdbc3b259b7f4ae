/*
 * Keeps one current account session and mirrors it in the preference store. Waking, logging in and
 * resetting all pass through MakeCurrent, which raises the login events.
 */
#include "learning/session/AccountSessionManager.h"

#include "foundation/config/Configurator.h"
#include "foundation/extensions/EventExtensions.h"
#include "learning/session/SessionStore.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void AccountSessionManager::Awake() {
    auto stored = SessionStore::Load<AccountSession>(AccountSessionPref, "stored account session");
    // A session that expires exactly now is already refused. The stored record is left in place.
    if (!stored || !(stored->Expiration > WireTime::Now())) return;
    MakeCurrent(std::make_shared<AccountSession>(std::move(*stored)));
}

// Saves even when the same object is already current, so changes made to it in place are stored
// without raising a login event again.
void AccountSessionManager::SetFromSession(std::shared_ptr<AccountSession> session) {
    if (!session) return;
    MakeCurrent(session);
    SessionStore::Save(AccountSessionPref, *session_);
}

void AccountSessionManager::ResetSession() {
    Configurator::Delete(AccountSessionPref);
    MakeCurrent(nullptr);
}

void AccountSessionManager::MakeCurrent(std::shared_ptr<AccountSession> session) {
    if (session == session_) return;
    session_ = std::move(session);
    // The session is set before the events, so listeners find it through Session(). A reset raises
    // neither event.
    if (!session_) return;
    if (session_->IsParent())
        EventExtensions::SafeInvoke(onParentLoggedIn);
    else
        EventExtensions::SafeInvoke(onTeacherOrAdminLoggedIn);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AccountSessionManager) {
    using ZestLib::AccountSessionManager;
    type.Base<engine::Behaviour>()
        .Field("onTeacherOrAdminLoggedIn", &AccountSessionManager::onTeacherOrAdminLoggedIn)
        .Field("onParentLoggedIn", &AccountSessionManager::onParentLoggedIn)
        .Method("ResetSession", &AccountSessionManager::ResetSession);
}
