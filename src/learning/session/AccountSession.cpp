/*
 * Turns the account login's request and session records into JSON and back, for the wire and for
 * the device store alike.
 */
#include "learning/session/AccountSession.h"

#include "learning/wire/WireFields.h"

namespace ZestLib {

void to_json(engine::Json& j, const AccountSession& s) {
    j = engine::Json::object();
    j["Token"] = s.Token;
    j["SessionID"] = s.SessionID.ToString();
    j["Expiration"] = WireTime::FormatUtc(s.Expiration);
    j["ID"] = s.ID;
    j["Name"] = s.Name;
    j["Email"] = s.Email;
    j["IsEnabled"] = s.IsEnabled;
    j["RoleCode"] = s.RoleCode;
}

// Clears the record before reading, so no value of an earlier session survives in a reused one.
// IsParent is not among the members because it follows from RoleCode.
void from_json(const engine::Json& j, AccountSession& s) {
    if (!j.is_object()) WireJson::ThrowWrongKind("AccountSession", j, "an object");
    s = {};
    WireFields::ReadText(j, "Token", s.Token);
    WireJson::Read(j, "SessionID", s.SessionID);
    WireFields::ReadTime(j, "Expiration", s.Expiration);
    WireJson::Read(j, "ID", s.ID);
    WireFields::ReadText(j, "Name", s.Name);
    WireFields::ReadText(j, "Email", s.Email);
    WireJson::Read(j, "IsEnabled", s.IsEnabled);
    WireFields::ReadText(j, "RoleCode", s.RoleCode);
}

// The text holds the password as typed, so a post of this record needs bodyHoldsSecret set to keep
// it out of the log.
void to_json(engine::Json& j, const AccountSessionRequest& r) { j = engine::Json{{"Email", r.Email}, {"Password", r.Password}}; }

void from_json(const engine::Json& j, AccountSessionRequest& r) {
    r = {};
    WireFields::ReadText(j, "Email", r.Email);
    WireFields::ReadText(j, "Password", r.Password);
}

} // namespace ZestLib
