// Protected texts: sealed under a per-user key file, opened only with it, never readable as plain text.
#include "engine/storage/ProtectedText.h"

#include "engine/storage/Files.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using engine::ProtectedText;

TEST(ProtectedTextTest, SealsUnderAPrivateKeyAndOpensBack) {
    testing_support::TestWorld world;
    const std::string a = ProtectedText::Seal("pässwörd 1"), b = ProtectedText::Seal("pässwörd 1");
    EXPECT_EQ(a.find("pässwörd"), std::string::npos);
    EXPECT_NE(a, b) << "each seal takes a fresh nonce";
    EXPECT_EQ(ProtectedText::Open(a), "pässwörd 1");
    EXPECT_EQ(ProtectedText::Open(b), "pässwörd 1");
    struct stat st {};
    ASSERT_EQ(::stat(ProtectedText::KeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // Empty text passes through both ways as empty, without a warning, so an unset value needs no
    // special case.
    EXPECT_EQ(ProtectedText::Seal(""), "");
    EXPECT_EQ(ProtectedText::Open(""), "");
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);
}

TEST(ProtectedTextTest, TextsThatDoNotOpenReadAsEmptyWithALine) {
    testing_support::TestWorld world;
    const std::string sealed = ProtectedText::Seal("secret");
    std::string flipped = sealed;
    // Swaps the middle character for a different one whatever it was, so the text keeps its length
    // but no longer matches what was sealed.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // Plain text that was never sealed, a prefix with an unusable body, the altered text and a
    // cut-off one.
    for (const std::string& text :
         {std::string("secret"), std::string("v1:!!!!"), flipped, sealed.substr(0, 10)}) {
        // Cleared per text, so the count of one belongs to this text alone.
        world.ClearLog();
        EXPECT_EQ(ProtectedText::Open(text), "") << text;
        EXPECT_EQ(world.CountLog(engine::LogType::Warning), 1) << text;
    }
    // Another device's key (a new key file) opens nothing sealed under the old one.
    std::filesystem::remove(ProtectedText::KeyPath());
    // Sealing works again after the key file is removed, and from then on the earlier text is
    // unreadable.
    EXPECT_NE(ProtectedText::Seal("other"), "");
    EXPECT_EQ(ProtectedText::Open(sealed), "");
    // The warnings must not quote the plain text that was sealed or passed in.
    for (const auto& entry : world.Log())
        EXPECT_EQ(entry.message.find("secret"), std::string::npos);
}
