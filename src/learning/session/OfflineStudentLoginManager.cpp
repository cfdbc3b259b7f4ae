/*
 * Lets a student log in from the device by checking the pass code against a salted hash stored
 * beside the session. An online login fills the cache through DeserializeAndCache, and
 * TryLoginFromCache later reads it and hands the session to StudentSessionManager. An enabled
 * instance also listens for session changes and writes them into the existing record, keeping its
 * hash and salt.
 */
#include "learning/session/OfflineStudentLoginManager.h"

#include "learning/session/PasswordUtility.h"
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireFields.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"

namespace ZestLib {

void to_json(engine::Json& j, const CachedSession& c) {
    j = engine::Json::object();
    j["Session"] = c.Session ? engine::Json(*c.Session) : engine::Json(nullptr);
    j["PassCodeHash"] = c.PassCodeHash;
    j["PassCodeSalt"] = PasswordUtility::ToBase64(c.PassCodeSalt);
}

// Salt that is not Base64 throws instead of reading as empty, because a pass code hashed with
// another salt could not match the stored hash.
void from_json(const engine::Json& j, CachedSession& c) {
    if (!j.is_object()) WireJson::ThrowWrongKind("CachedSession", j, "an object");
    c = {};
    if (const auto* session = WireJson::ValueOf(j, "Session")) c.Session = std::make_shared<StudentSession>(session->get<StudentSession>());
    WireFields::ReadText(j, "PassCodeHash", c.PassCodeHash);
    std::string salt;
    WireFields::ReadText(j, "PassCodeSalt", salt);
    auto bytes = PasswordUtility::FromBase64(salt);
    if (!bytes) throw WireFormatError("'PassCodeSalt' is not Base64");
    c.PassCodeSalt = std::move(*bytes);
}

// Student 42 is stored under "Session42", so each student has one record and a new login replaces
// the old one.
std::string OfflineStudentLoginManager::CacheKey(int studentID) { return "Session" + std::to_string(studentID); }

std::shared_ptr<StudentSession> OfflineStudentLoginManager::DeserializeAndCache(const std::string& serializedSession,
                                                                                std::string_view passCode) {
    std::shared_ptr<StudentSession> session = ParseStudentSession(serializedSession, "student login reply");
    if (session) CacheSession(passCode, session);
    return session;
}

// The salt has to exist before the hash and be stored with it, as Matches needs the same bytes
// again. A new salt each time gives the same pass code a different hash.
void OfflineStudentLoginManager::CacheSession(std::string_view passCode, std::shared_ptr<StudentSession> session) {
    CachedSession cached;
    cached.PassCodeSalt = PasswordUtility::GenerateSalt();
    cached.PassCodeHash = PasswordUtility::HashPassword(passCode, cached.PassCodeSalt);
    cached.Session = std::move(session);
    SaveInCache(cached);
}

// The key comes from the session's StudentID, so a record without a session has nowhere to go and
// is logged and dropped.
void OfflineStudentLoginManager::SaveInCache(const CachedSession& cached) {
    if (!cached.Session) {
        engine::Debug::LogError("Tried to cached a null session.");
        return;
    }
    const int id = cached.Session->StudentID;
    SessionStore::Save(CacheKey(id), cached);
    engine::Debug::Log("Session for student " + std::to_string(id) + " stored in cache.");
}

std::optional<CachedSession> OfflineStudentLoginManager::TryGetFromCache(int studentID) {
    const std::string key = CacheKey(studentID);
    // Checked first so that a student without a record is turned away quietly, before the log says
    // that one was found.
    if (!engine::Preferences::HasKey(key)) return std::nullopt;
    engine::Debug::Log("A session for student " + std::to_string(studentID) + " was found in cache, loading...");
    std::optional<CachedSession> cached = SessionStore::Load<CachedSession>(key, "cached student session");
    if (!cached || !cached->Session) return std::nullopt;
    // A session that expires exactly now still passes. An expired record is not deleted here.
    if (cached->Session->Expiration < WireTime::Now()) {
        engine::Debug::Log("Cached session could not be used because the session has expired.");
        return std::nullopt;
    }
    return cached;
}

// Expiry is judged before the pass code, so the right code cannot revive an expired session.
bool OfflineStudentLoginManager::TryLoginFromCache(int studentID, std::string_view passCode) {
    std::optional<CachedSession> cached = TryGetFromCache(studentID);
    if (!cached) return false;
    const std::string id = std::to_string(studentID);
    if (!PasswordUtility::Matches(passCode, cached->PassCodeSalt, cached->PassCodeHash)) {
        engine::Debug::Log("A session for student " + id + " was found in cache, but the passcode doesn't match.");
        return false;
    }
    engine::Debug::Log("A session for student " + id + " was found in cache, and the passcode matches.  Using the session.");
    if (auto* manager = StudentSessionManager::Instance()) manager->SetFromSession(cached->Session);
    return true;
}

void OfflineStudentLoginManager::OnEnable() {
    // The connection outlives a disable, and this test stops a second enable from adding a second
    // listener. Without a manager nothing is connected, and the next enable tries again.
    if (sessionChanged_) return;
    auto* manager = StudentSessionManager::Instance();
    if (!manager) return;
    sessionChanged_ = manager->SessionChanged.Add(this, [this](const std::shared_ptr<StudentSession>& s) { FollowSession(s); });
}

// Only updates a record that is already there and unexpired: a new one would need the pass code,
// which is not known here. Replacing just the session keeps the hash and salt valid.
void OfflineStudentLoginManager::FollowSession(const std::shared_ptr<StudentSession>& session) {
    if (!session) return;
    std::optional<CachedSession> cached = TryGetFromCache(session->StudentID);
    if (!cached) return;
    cached->Session = session;
    SaveInCache(*cached);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::OfflineStudentLoginManager) {
    type.Base<engine::Behaviour>();
}
