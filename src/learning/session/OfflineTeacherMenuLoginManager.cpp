/*
 * Checks a teacher's e-mail address and password against a salted hash kept on the device.
 * CacheAccountSession writes the record and TryLoginFromCache reads it back and compares; no
 * session or expiry is stored, so a match only confirms the password.
 */
#include "learning/session/OfflineTeacherMenuLoginManager.h"

#include "learning/session/PasswordUtility.h"
#include "learning/session/SessionStore.h"
#include "learning/wire/WireFields.h"

#include "engine/core/Debug.h"

namespace ZestLib {

void to_json(engine::Json& j, const CachedAccountSession& c) {
    j = engine::Json::object();
    j["Email"] = c.Email;
    j["PasswordHash"] = c.PasswordHash;
    j["PasswordSalt"] = PasswordUtility::ToBase64(c.PasswordSalt);
}

// Bad Base64 throws, since a hash cannot be checked without the salt it was made with.
void from_json(const engine::Json& j, CachedAccountSession& c) {
    if (!j.is_object()) WireJson::ThrowWrongKind("CachedAccountSession", j, "an object");
    c = {};
    WireFields::ReadText(j, "Email", c.Email);
    WireFields::ReadText(j, "PasswordHash", c.PasswordHash);
    std::string salt;
    WireFields::ReadText(j, "PasswordSalt", salt);
    auto bytes = PasswordUtility::FromBase64(salt);
    if (!bytes) throw WireFormatError("'PasswordSalt' is not Base64");
    c.PasswordSalt = std::move(*bytes);
}

// Hash and salt are made and stored as a pair; caching the same address again replaces both, so
// the former password stops matching.
void OfflineTeacherMenuLoginManager::CacheAccountSession(const std::string& email, std::string_view password) {
    CachedAccountSession cached;
    cached.Email = email;
    cached.PasswordSalt = PasswordUtility::GenerateSalt();
    cached.PasswordHash = PasswordUtility::HashPassword(password, cached.PasswordSalt);
    SaveInCache(cached);
}

// The address itself is the store key, with no prefix, which is why an empty one is refused.
void OfflineTeacherMenuLoginManager::SaveInCache(const CachedAccountSession& cached) {
    if (cached.Email.empty()) {
        engine::Debug::LogError("Tried to cache a teacher login without an e-mail address.");
        return;
    }
    SessionStore::Save(cached.Email, cached);
}

std::optional<CachedAccountSession> OfflineTeacherMenuLoginManager::TryGetFromCache(const std::string& email) {
    if (email.empty()) return std::nullopt;
    return SessionStore::Load<CachedAccountSession>(email, "cached teacher login");
}

// An address without a record and a wrong password both give false, and the caller cannot tell
// them apart.
bool OfflineTeacherMenuLoginManager::TryLoginFromCache(const std::string& email, std::string_view password) {
    std::optional<CachedAccountSession> cached = TryGetFromCache(email);
    return cached && PasswordUtility::Matches(password, cached->PasswordSalt, cached->PasswordHash);
}

} // namespace ZestLib
