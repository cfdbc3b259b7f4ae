// Offline logins: PBKDF2 against published vectors, salted hashes, the student and teacher caches.
#include "SessionFixture.h"

#include "engine/storage/Preferences.h"
#include "learning/session/OfflineStudentLoginManager.h"
#include "learning/session/OfflineTeacherMenuLoginManager.h"
#include "learning/session/PasswordUtility.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <span>

using namespace ZestLib;
using session_fixture::SessionWorld;

namespace {

// Each byte becomes two lower-case digits, high half first, because the expected vectors are
// written that way: 0x1f gives index 1 and then index 15, so "1f".
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The span points into the caller's text and copies nothing, so that text must outlive it. The
// callers here pass views of string literals.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PasswordUtility, Pbkdf2MatchesThePublishedHmacSha256Vectors) {
    struct Vector {
        std::string_view password, salt;
        int iterations, len;
        std::string_view hex;
    };
    // The first two rows differ only in the iteration count, so a loop that runs one round too
    // many or too few shows up at once. The last row asks for 64 bytes, which is two 32-byte
    // blocks, and so also checks that the second block is derived with its own block number and
    // appended in order.
    const Vector vectors[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // Only whole 32-byte blocks are made: a length of 40 gives the first 32 bytes of the 40-byte vector.
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(std::string(v.password) + " " + std::to_string(v.iterations));
        EXPECT_EQ(Hex(PasswordUtility::PBKDF2(v.len, v.password, Bytes(v.salt), v.iterations)), v.hex);
    }
}

TEST(PasswordUtility, EachSaltGivesItsOwnHashAndOnlyTheRightPassCodeMatches) {
    const auto salt1 = PasswordUtility::GenerateSalt();
    const auto salt2 = PasswordUtility::GenerateSalt();
    ASSERT_EQ(salt1.size(), 16u);
    EXPECT_NE(salt1, salt2);
    const std::string hash1 = PasswordUtility::HashPassword("1234", salt1);
    EXPECT_EQ(hash1.size(), 44u); // Base64 of 32 bytes
    EXPECT_NE(hash1, PasswordUtility::HashPassword("1234", salt2));
    // Pins the recipe behind HashPassword: 32 bytes of PBKDF2 output after 10000 iterations, in
    // Base64. Changing the length or the count there fails here.
    EXPECT_EQ(hash1, PasswordUtility::ToBase64(PasswordUtility::PBKDF2(32, "1234", salt1, 10000)));
    EXPECT_TRUE(PasswordUtility::Matches("1234", salt1, hash1));
    EXPECT_FALSE(PasswordUtility::Matches("1235", salt1, hash1));
    EXPECT_FALSE(PasswordUtility::Matches("1234", salt2, hash1));
    // 32 bytes encode to 43 Base64 digits and one "=", so this cut drops only the padding. The
    // hash must still be refused: a match needs the whole stored text.
    EXPECT_FALSE(PasswordUtility::Matches("1234", salt1, hash1.substr(0, 43)));
}

TEST(PasswordUtility, Base64FollowsTheStandardAlphabetAndPadding) {
    // The lengths 0 to 6 cover each remainder modulo three: one byte left over takes two "=", two
    // take one, and none takes no padding. Each pair is checked in both directions.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(PasswordUtility::ToBase64(Bytes(plain)), encoded);
        const auto back = PasswordUtility::FromBase64(encoded);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    // In order: a length that is no multiple of four, padding between digits, a leading space, a
    // character outside the alphabet, and more data after the padding. The last has a valid length
    // of 12, so a length check alone would let it through.
    for (std::string_view bad : {"Zg=", "Z=g=", " Zg==", "Zm9v!A==", "Zm9vYg==Zm9v"}) EXPECT_FALSE(PasswordUtility::FromBase64(bad)) << bad;
}

class OfflineLogins : public SessionWorld, public ::testing::Test {
protected:
    StudentSessionManager* Manager() { return StudentSessionManager::Instance(); }
    /// The student login's reply for a student, as the server sends it.
    static std::string Reply(int id) { return engine::Json(*Student(id, "tok-reply-" + std::to_string(id))).dump(); }
};

TEST_F(OfflineLogins, TheRightPassCodeMakesTheCachedSessionCurrentAndAWrongOneChangesNothing) {
    auto fromServer = OfflineStudentLoginManager::DeserializeAndCache(Reply(12), "7391");
    ASSERT_NE(fromServer, nullptr);
    EXPECT_EQ(fromServer->StudentID, 12);
    // The student cache keeps its entry in the preferences under "Session" plus the student ID.
    // The raw stored text is searched, so the passcode may not appear in any field of it.
    const std::string stored = engine::Preferences::GetString("Session12");
    EXPECT_EQ(stored.find("7391"), std::string::npos);

    // Another student is made current first, so that a failed login which cleared or replaced the
    // session would be noticed.
    auto other = Student(40);
    Manager()->SetFromSession(other);
    EXPECT_FALSE(OfflineStudentLoginManager::TryLoginFromCache(12, "7390"));
    EXPECT_EQ(Manager()->Session(), other);
    EXPECT_FALSE(OfflineStudentLoginManager::TryLoginFromCache(13, "7391")); // nobody cached

    EXPECT_TRUE(OfflineStudentLoginManager::TryLoginFromCache(12, "7391"));
    ASSERT_NE(Manager()->Session(), nullptr);
    EXPECT_EQ(Manager()->Session()->StudentID, 12);
    EXPECT_EQ(Manager()->Session()->Token, "tok-reply-12");

    // Checked after both the failed and the successful logins, so neither path may write the
    // passcode or the token to the log.
    EXPECT_FALSE(LogHolds("7391"));
    EXPECT_FALSE(LogHolds("tok-reply-12"));
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "A session for student 12 was found in cache, but the passcode doesn't match."), 1);
}

TEST_F(OfflineLogins, CachingTheSamePassCodeTwiceStoresDifferentHashes) {
    OfflineStudentLoginManager::DeserializeAndCache(Reply(5), "1111");
    const auto first = OfflineStudentLoginManager::TryGetFromCache(5);
    OfflineStudentLoginManager::DeserializeAndCache(Reply(5), "1111");
    const auto second = OfflineStudentLoginManager::TryGetFromCache(5);
    ASSERT_TRUE(first && second);
    // Each caching draws a new salt, so the same passcode hashes differently. The first entry has
    // to be read before the second call, which stores over it under the same key.
    EXPECT_NE(first->PassCodeHash, second->PassCodeHash);
    EXPECT_NE(first->PassCodeSalt, second->PassCodeSalt);
}

TEST_F(OfflineLogins, AnExpiredOrUnreadableCacheEntryIsNotUsedAndStopsNothing) {
    auto old = Student(6);
    // The passcode tried below is the right one, which leaves the expiry five minutes ago as the
    // only reason to refuse.
    old->Expiration = WireTime::Now() - std::chrono::minutes(5);
    OfflineStudentLoginManager::CacheSession("2222", old);
    EXPECT_FALSE(OfflineStudentLoginManager::TryLoginFromCache(6, "2222"));
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Cached session could not be used because the session has expired."), 1);

    OfflineStudentLoginManager::CacheSession("2222", nullptr);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Tried to cached a null session."), 1);

    const std::string salt = R"("PassCodeSalt": "AAAAAAAAAAAAAAAAAAAAAA==")";
    // The entries fail at different depths: text that does not parse, JSON that is not an object,
    // an object without a session, a salt that is not Base64, and a StudentID of the wrong type.
    for (const std::string& entry : std::vector<std::string>{
             "{not json", "[]", R"({"PassCodeHash": "x", )" + salt + "}", // no session
             R"({"Session": {"StudentID": 7, "Token": "tok-bad"}, "PassCodeHash": "x", "PassCodeSalt": "%%"})",
             R"({"Session": {"StudentID": "7", "Token": "tok-bad"}, "PassCodeHash": "x", )" + salt + "}"}) {
        SCOPED_TRACE(entry);
        engine::Preferences::SetString("Session7", entry);
        EXPECT_FALSE(OfflineStudentLoginManager::TryGetFromCache(7));
        EXPECT_FALSE(OfflineStudentLoginManager::TryLoginFromCache(7, "x"));
        // The teacher cache uses the address itself as its key, so the same bad entries can be put
        // in front of it too.
        engine::Preferences::SetString("t@school.org", entry);
        EXPECT_FALSE(OfflineTeacherMenuLoginManager::TryLoginFromCache("t@school.org", "x"));
    }
    EXPECT_EQ(Manager()->Session(), nullptr);
    // Two of the entries carry this token, so a message about an unreadable entry must not quote
    // its content.
    EXPECT_FALSE(LogHolds("tok-bad"));
    // The next online login caches over the bad entry.
    OfflineStudentLoginManager::DeserializeAndCache(Reply(7), "3333");
    EXPECT_TRUE(OfflineStudentLoginManager::TryLoginFromCache(7, "3333"));
}

TEST_F(OfflineLogins, APlacedInstanceKeepsTheCachedCopyInStepWithTheSession) {
    auto session = OfflineStudentLoginManager::DeserializeAndCache(Reply(9), "4444");
    // Kept for comparison after the update. The entry is dereferenced unchecked, which relies on
    // the line above having cached it.
    const std::string hash = OfflineStudentLoginManager::TryGetFromCache(9)->PassCodeHash;
    world.Create("Login")->AddComponent<OfflineStudentLoginManager>();
    Manager()->SetFromSession(session);
    // Edits the object that is already current. The placed component stores it again once
    // Changed() announces the edit.
    session->Progress = StudentSessionProgress{"K9-MWP", std::nullopt, 3, {}};
    Manager()->Changed();

    const auto cached = OfflineStudentLoginManager::TryGetFromCache(9);
    ASSERT_TRUE(cached && cached->Session && cached->Session->Progress);
    EXPECT_EQ(cached->Session->Progress->UnitNumber, 3);
    // No passcode is at hand during such an update, so the old hash must be carried over with its
    // salt. Hashing again with a new salt would give a different value here.
    EXPECT_EQ(cached->PassCodeHash, hash);
    EXPECT_TRUE(OfflineStudentLoginManager::TryLoginFromCache(9, "4444"));
}

TEST_F(OfflineLogins, ATeacherLoginIsCachedUnderTheAddressAsTyped) {
    OfflineTeacherMenuLoginManager::CacheAccountSession("Ms.Lee@School.org", "s3cret-pw");
    EXPECT_TRUE(OfflineTeacherMenuLoginManager::TryLoginFromCache("Ms.Lee@School.org", "s3cret-pw"));
    EXPECT_FALSE(OfflineTeacherMenuLoginManager::TryLoginFromCache("Ms.Lee@School.org", "s3cret-pW"));
    // The key is case-sensitive: the same address in lower case finds no entry, even with the
    // right password.
    EXPECT_FALSE(OfflineTeacherMenuLoginManager::TryLoginFromCache("ms.lee@school.org", "s3cret-pw"));
    EXPECT_FALSE(OfflineTeacherMenuLoginManager::TryLoginFromCache("", "s3cret-pw"));
    const auto cached = OfflineTeacherMenuLoginManager::TryGetFromCache("Ms.Lee@School.org");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Email, "Ms.Lee@School.org");
    EXPECT_EQ(engine::Preferences::GetString("Ms.Lee@School.org").find("s3cret-pw"), std::string::npos);
    EXPECT_FALSE(LogHolds("s3cret-pw"));
}

} // namespace
