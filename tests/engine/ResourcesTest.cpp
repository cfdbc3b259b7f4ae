/*
 * Checks how resource names are resolved to files: which loader kind accepts a file, which names
 * are refused, and which of two roots wins when both could answer. The fixture fills a temporary
 * content pack with tiny files before each test. The tests then call the static Resources
 * functions and compare the loaded values, and in places the log lines gathered by the test world.
 */
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // Must stay above root: members are initialised in declaration order, and root is built from
    // world.TempFolder().
    TestWorld world;
    std::filesystem::path root = world.TempFolder() / "content" / "Resources";

    ResourcesTest() {
        Folders::SetContent(world.TempFolder() / "content");
        Add("Environments/Spring.txt", "spring");
        Add("Reward.json", R"({"Description":"d","Config":[2,1]})");
        Add("LocalData_2.sql", "create table X(a);");
        // The explicit length keeps the zero byte after the six letters. Without it the string
        // would end at 6 bytes, and the size check of 7 below would fail.
        Add("LocalData.db", std::string("SQLite\0", 7));
        Add("Broken.json", "{");
        Add("Pages/page_1.png", "png!");
    }

    void Add(const std::string& name, const std::string& text) {
        // Names may contain subfolders, so the parent folder is made before the file is written.
        Files::MakeFolder((root / name).parent_path());
        Files::WriteText(root / name, text);
    }
};

TEST_F(ResourcesTest, LoadsByNameAndKind) {
    EXPECT_EQ(Resources::LoadText("Environments/Spring"), "spring");
    EXPECT_EQ(Resources::LoadText("LocalData_2.sql"), "create table X(a);");
    EXPECT_EQ(Resources::LoadText("LocalData_2"), "create table X(a);");
    auto reward = Resources::LoadJson("Reward");
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->begin().key(), "Description"); // key order kept
    EXPECT_EQ((*reward)["Config"][0], 2);
    for (const char* name : {"LocalData.db", "LocalData"}) {
        auto db = Resources::LoadBytes(name);
        ASSERT_TRUE(db) << name;
        EXPECT_EQ(db->size(), 7u);
    }
    // "LocalData_" is only a prefix of LocalData_2, and a prefix must not count as a match.
    EXPECT_FALSE(Resources::LoadBytes("LocalData_"));

    EXPECT_TRUE(Resources::Exists("Environments/Spring", "text"));
    EXPECT_FALSE(Resources::Exists("Environments/Winter", "text"));
    // Spring.txt exists, but a file counts only for a kind that accepts its extension.
    EXPECT_FALSE(Resources::Exists("Environments/Spring", "json"));
    EXPECT_FALSE(Resources::LoadText("Environments/Winter"));
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_EQ(world.CountLog(LogType::Error, "Broken"), 1);
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheFolder) {
    // Lands in content/outside.txt, beside the Resources folder, so "../outside" points at a real
    // file and cannot fail merely because nothing is there.
    Add("../outside.txt", "no");
    for (const char* name : {"../outside", "Environments/../../outside", "..", "/etc/hostname", "", "Environments\\Spring"}) {
        EXPECT_FALSE(Resources::LoadText(name)) << name;
        EXPECT_FALSE(Resources::Exists(name, "bytes")) << name;
    }
    // Six names go through two calls each. Requiring at least 6 does not fix whether both calls
    // log.
    EXPECT_GE(world.CountLog(LogType::Warning, "Refused resource name"), 6);
    // Dots are fine inside a segment, and so is a "." segment; a segment that is exactly ".." is
    // not.
    for (const char* name : {"a..b", "...", "Environments/./Spring"}) EXPECT_TRUE(Resources::IsAcceptableName(name)) << name;
}

struct Picture {
    std::string data;
};

TEST_F(ResourcesTest, LaterLayersRegisterKinds) {
    Resources::RegisterLoader<Picture>("sprite", {".png", ".jpg"}, [](const std::filesystem::path& p) {
        auto text = Files::ReadText(p);
        return text ? std::make_shared<Picture>(Picture{*text}) : nullptr;
    });
    auto pic = Resources::Load<Picture>("Pages/page_1");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->data, "png!");
    EXPECT_TRUE(Resources::Exists("Pages/page_1", "sprite"));
    EXPECT_FALSE(Resources::Load<Picture>("Pages/page_2"));
    // The file is there, but this test registers no loader for int, so the lookup finds nothing.
    EXPECT_FALSE(Resources::Load<int>("Pages/page_1"));
    EXPECT_FALSE(Resources::Exists("Pages/page_1", "clip"));
}

TEST_F(ResourcesTest, TheGeneratedRootIsSearchedAfterTheContentPack) {
    const auto generated = world.TempFolder() / "generated";
    Files::MakeFolder(generated / "Sounds");
    Files::WriteText(generated / "Sounds" / "Word_cat.txt", "cat");
    Resources::SetGeneratedRoot(generated);
    EXPECT_EQ(Resources::LoadText("Sounds/Word_cat"), "cat");
    EXPECT_EQ(Resources::LoadText("Environments/Spring"), "spring");
    EXPECT_FALSE(Resources::Exists("Sounds/Word_dog", "text"));
    EXPECT_TRUE(Resources::DuplicateNames().empty());
    EXPECT_EQ(world.CountLog(LogType::Error), 0);

    // A name in both roots (whatever the extensions) would hide the generated file: an error each.
    Files::WriteText(generated / "Reward.wav", "RIFF");
    Files::MakeFolder(generated / "Environments");
    Files::WriteText(generated / "Environments" / "Spring.txt", "other");
    // Extensions are ignored, so Reward.wav clashes with Reward.json. The call also logs the
    // errors counted below.
    EXPECT_EQ(Resources::DuplicateNames(), (std::vector<std::string>{"Environments/Spring", "Reward"}));
    EXPECT_EQ(world.CountLog(LogType::Error, "'Reward'"), 1);
    EXPECT_EQ(world.CountLog(LogType::Error, "'Environments/Spring'"), 1);
    EXPECT_EQ(Resources::LoadText("Environments/Spring"), "spring");
}

TEST_F(ResourcesTest, TheBuildsGeneratedRootIsTheDefault) {
    // An empty path selects the root set by the build, so the test needs the generated sounds on
    // disk.
    Resources::SetGeneratedRoot({});
    const auto& root = Resources::GeneratedRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "Word_cat.wav")) << root;
    EXPECT_TRUE(Resources::Exists("Sfx_Tap", "audioClip"));
}

} // namespace
