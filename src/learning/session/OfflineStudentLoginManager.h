// OfflineStudentLoginManager: student sessions cached with a salted hash of the pass code, for logging in without the server.
#pragma once

#include "learning/session/StudentSession.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// Stored under "Session" followed by the student ID; the pass code itself is never kept.
struct CachedSession {
    std::shared_ptr<StudentSession> Session;
    /// Base64 of the pass code's hash.
    std::string PassCodeHash;
    std::vector<std::uint8_t> PassCodeSalt;
};

// PassCodeSalt travels as Base64 text.
void to_json(engine::Json& j, const CachedSession& c);
void from_json(const engine::Json& j, CachedSession& c);

/// The operations are static. An instance placed in a scene keeps each cached copy in step with the
/// current session's progress from the time it is first enabled.
class OfflineStudentLoginManager : public engine::Behaviour {
public:
    /// "Session" + the student ID in decimal.
    static std::string CacheKey(int studentID);

    /// Parses the student login's reply, caches it with the pass code and returns it (null when the reply
    /// holds no session; nothing is cached then).
    static std::shared_ptr<StudentSession> DeserializeAndCache(const std::string& serializedSession, std::string_view passCode);
    /// Caches the session with a hash of the pass code under a new salt.
    static void CacheSession(std::string_view passCode, std::shared_ptr<StudentSession> session);
    /// When the student's cached, unexpired session matches the pass code, makes it current and gives true.
    static bool TryLoginFromCache(int studentID, std::string_view passCode);
    /// The student's cached record while its session has not expired; nullopt when none is stored, it
    /// cannot be read, it holds no session or its session has expired.
    static std::optional<CachedSession> TryGetFromCache(int studentID);
    static void SaveInCache(const CachedSession& cached);

    void OnEnable() override;

private:
    void FollowSession(const std::shared_ptr<StudentSession>& session);
    engine::Connection sessionChanged_;
};

} // namespace ZestLib
