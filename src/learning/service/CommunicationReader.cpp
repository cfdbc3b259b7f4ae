/*
 * Sends GET requests and hands their replies to callbacks. ReadString checks the session first,
 * then builds the request and passes it to SendAndCheck, which starts a routine that sends it,
 * waits and lets ServiceUtility::CheckError judge the reply. The session is looked up afresh at
 * each check, so nothing is kept between reads.
 */
#include "learning/service/CommunicationReader.h"

#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

namespace ZestLib::Internal {

namespace {

std::shared_ptr<StudentSession> CurrentSession() {
    auto* sessions = StudentSessionManager::Instance();
    return sessions ? sessions->Session() : nullptr;
}

} // namespace

bool CommunicationReader::ValidAuthorization() {
    auto session = CurrentSession();
    return session && !(session->Expiration < WireTime::Now());
}

std::string CommunicationReader::BearerAuthorization(bool requireValidSession) {
    // With the flag false the expiry test is skipped, so the token of an expired session can still
    // be returned.
    if (requireValidSession && !ValidAuthorization()) return {};
    auto session = CurrentSession();
    if (!session || !session->Token) return {};
    return "Bearer " + *session->Token;
}

bool CommunicationReader::CheckCanRead(bool requireAuth, const TextCallback& onError) {
    if (!requireAuth || ValidAuthorization()) return true;
    if (onError) onError(MustBeLoggedIn);
    return false;
}

engine::WebRequest CommunicationReader::PrepareRequest(const std::string& url) {
    auto request = ServiceUtility::CreateJsonGetRequest(url);
    // A read that needs no login still carries the token while the session is valid; otherwise the
    // header is left out.
    if (auto auth = BearerAuthorization(true); !auth.empty()) request.SetHeader("Authorization", auth);
    return request;
}

void CommunicationReader::ReadString(const std::string& url, TextCallback onSuccess, TextCallback onError, bool requireAuth) {
    if (!CheckCanRead(requireAuth, onError)) return;
    SendAndCheck(PrepareRequest(url), std::move(onSuccess), std::move(onError));
}

void CommunicationReader::SendAndCheck(engine::WebRequest request, TextCallback onSuccess, TextCallback onError) {
    StartRoutine(SendRoutine(std::move(request), std::move(onSuccess), std::move(onError)));
}

// The parameters are taken by value so that the coroutine frame owns them across the wait.
engine::Routine CommunicationReader::SendRoutine(engine::WebRequest request, TextCallback onSuccess, TextCallback onError) {
    request.Send();
    co_await request;
    ServiceUtility::CheckError(request, onSuccess, onError);
}

} // namespace ZestLib::Internal
