// AccountSession: the teacher, parent or administrator login record and the records of its login exchange.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "learning/service/ServiceUtility.h"
#include "learning/wire/WireTime.h"

#include <string>

namespace ZestLib {

struct AccountSession {
    /// Never logged.
    std::string Token;
    Guid SessionID;
    UtcTime Expiration{};
    int ID = 0;
    std::string Name;
    std::string Email;
    bool IsEnabled = false;
    std::string RoleCode;

    /// Not stored: the role code is exactly "Parent" (letter case counts).
    bool IsParent() const { return RoleCode == "Parent"; }
};

/// The body of the account login. The password is never logged.
struct AccountSessionRequest {
    std::string Email;
    std::string Password;
};

/// The reply of the account login: the session record itself.
using AccountSessionResponse = AccountSession;

/// The error reply of the account login: the service's error object.
using AccountSessionRequestException = Internal::Error;

// JSON forms; reading throws WireFormatError on a member of the wrong kind.
void to_json(engine::Json& j, const AccountSession& s);
void from_json(const engine::Json& j, AccountSession& s);
void to_json(engine::Json& j, const AccountSessionRequest& r);
void from_json(const engine::Json& j, AccountSessionRequest& r);

} // namespace ZestLib
