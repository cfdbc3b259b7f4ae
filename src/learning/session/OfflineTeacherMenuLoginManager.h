// OfflineTeacherMenuLoginManager: teacher logins cached with a salted hash of the password, for the teacher menu without the server.
#pragma once

#include "engine/reflect/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// Stored under the e-mail address as typed; the password itself is never kept.
struct CachedAccountSession {
    std::string Email;
    /// Base64 of the password's hash.
    std::string PasswordHash;
    std::vector<std::uint8_t> PasswordSalt;
};

// PasswordSalt travels as Base64 text.
void to_json(engine::Json& j, const CachedAccountSession& c);
void from_json(const engine::Json& j, CachedAccountSession& c);

struct OfflineTeacherMenuLoginManager {
    /// After a successful online teacher login: the password's hash under a new salt. An empty address
    /// is logged and not cached.
    static void CacheAccountSession(const std::string& email, std::string_view password);
    /// An entry exists for the address (letter case counts) and the password matches it. Makes no session.
    static bool TryLoginFromCache(const std::string& email, std::string_view password);
    /// Nullopt when none is stored or it cannot be read.
    static std::optional<CachedAccountSession> TryGetFromCache(const std::string& email);
    static void SaveInCache(const CachedAccountSession& cached);
};

} // namespace ZestLib
