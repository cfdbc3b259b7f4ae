// Part of StudentSessionManager (StudentSessionManager.h): the session check, which asks the server whether
// the current session still holds.
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/service/ServiceUtility.h"

#include "engine/core/Debug.h"
#include "engine/web/WebRequest.h"

namespace ZestLib {

namespace {

/// The only replies that mean the server no longer knows the session; anything else, an unreachable
/// server included, keeps the student working.
bool MeansExpired(const std::string& message) {
    return message == "Incorrect SessionID" || message.find("IDX12401") != std::string::npos;
}

} // namespace

engine::RoutineHandle StudentSessionManager::RefreshSessionExpiration() { return StartRoutine(CheckExpiration()); }

engine::Routine StudentSessionManager::CheckExpiration() {
    if (!session_) co_return;
    engine::WebRequest request = Internal::ServiceUtility::CreateJsonGetRequest(GetStudentSessionURL());
    // The bare token: this address takes no "Bearer " prefix.
    request.SetHeader("Authorization", session_->Token.value_or(std::string()));
    engine::Debug::Log("Refreshing the expiration of the student session.");
    request.Send();
    co_await request;
    Internal::ServiceUtility::CheckError(
        request, [this](const std::string& text) { OnSessionCheckReply(text); },
        [this](const std::string& message) { OnSessionCheckError(message); }, {}, /*replyHoldsToken=*/true);
}

void StudentSessionManager::OnSessionCheckReply(const std::string& text) {
    std::string refused;
    const engine::Json json = engine::ParseOutsideJson(text, "the session check", &refused);
    if (json.is_discarded()) {
        // Not an answer about the session at all; the student keeps working.
        engine::Debug::LogWarning("The session check's reply is not JSON; the session stays as it is.");
        return;
    }
    if (json.is_null()) {
        HandleExpiredSession();
        return;
    }
    const std::optional<StudentSession> reply = SessionStore::Read<StudentSession>(json, "session check's reply");
    if (!reply) return;
    // The reply's expiry is not taken over: only an expiry already past ends the session.
    if (reply->Expiration < WireTime::Now()) HandleExpiredSession();
}

void StudentSessionManager::OnSessionCheckError(const std::string& message) {
    if (MeansExpired(message)) HandleExpiredSession();
}

} // namespace ZestLib
