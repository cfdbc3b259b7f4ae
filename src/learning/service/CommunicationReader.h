// CommunicationReader: the manager that carries out the service's reads, each in a routine of its own.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/ServiceUtility.h"

#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"

#include <string>

namespace ZestLib::Internal {

/// Stateless. A read under way when the manager's scene goes away ends without a callback.
class CommunicationReader : public ManagerBehaviour<CommunicationReader> {
public:
    static constexpr const char* MustBeLoggedIn = "Must be logged in to retrieve value";

    /// GET of the full address, judged by the reply check. With requireAuth and no valid session,
    /// onError gets MustBeLoggedIn at once and nothing is sent.
    void ReadString(const std::string& url, TextCallback onSuccess, TextCallback onError, bool requireAuth);
    /// Sends a built request and judges its reply in a routine.
    void SendAndCheck(engine::WebRequest request, TextCallback onSuccess, TextCallback onError);

    /// A student session exists and its Expiration is not before now (UTC).
    static bool ValidAuthorization();
    /// False, after giving onError MustBeLoggedIn, when requireAuth is set and the session is not valid.
    static bool CheckCanRead(bool requireAuth, const TextCallback& onError);
    /// The GET request, with "Authorization: Bearer <token>" while the session is valid.
    static engine::WebRequest PrepareRequest(const std::string& url);
    /// "Bearer " + the current session's token, or empty without a session or token.
    static std::string BearerAuthorization(bool requireValidSession);

private:
    engine::Routine SendRoutine(engine::WebRequest request, TextCallback onSuccess, TextCallback onError);
};

} // namespace ZestLib::Internal
