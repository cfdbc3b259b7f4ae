/*
 * Checks how settings are layered: defaults from the content folder, overridden by a settings file
 * in the config folder or by one named in the call to Load. The fixture writes the defaults, each
 * test writes an override, and the getters are asked after Load has merged the two. Overrides that
 * cannot be used leave the defaults standing and are logged.
 */
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

class StorageSettingsTest : public ::testing::Test {
protected:
    TestWorld world;
    // Built from world's folder, so it must stay declared after world.
    std::filesystem::path content = world.TempFolder() / "content";

    StorageSettingsTest() {
        Folders::SetContent(content);
        Files::MakeFolder(content);
        Files::MakeFolder(Folders::Config());
        Files::WriteText(content / "settings.json",
                         R"({"startScene":"Start","demoClassCode":"DEMO","service":{"host":"http://127.0.0.1:1","timeout":20}})");
    }
};

TEST_F(StorageSettingsTest, LocalFileOverridesDefaultsKeyByKey) {
    // Only the host is given inside "service", so the merge has to descend into the object: the
    // timeout of 20 must remain beside the new host.
    Files::WriteText(Folders::Config() / "settings.json", R"({"service":{"host":"https://real"},"speechKey":"k"})");
    Settings::Load();
    EXPECT_EQ(Settings::String("startScene"), "Start");
    EXPECT_EQ(Settings::Value("service")["host"], "https://real");
    EXPECT_EQ(Settings::Value("service")["timeout"], 20);
    EXPECT_EQ(Settings::String("speechKey"), "k");
    EXPECT_EQ(Settings::Int("missing", 5), 5);
    // A missing key reads as a null value instead of failing.
    EXPECT_TRUE(Settings::Value("missing").is_null());
}

TEST_F(StorageSettingsTest, ANamedFileWinsOverTheConfigFolder) {
    Files::WriteText(Folders::Config() / "settings.json", R"({"demoClassCode":"CONFIG"})");
    const auto named = world.TempFolder() / "mine.json";
    Files::WriteText(named, R"({"demoClassCode":"NAMED","strict":true})");
    Settings::Load(named);
    EXPECT_EQ(Settings::String("demoClassCode"), "NAMED");
    // "strict" has no default, which shows that an override may add keys.
    EXPECT_TRUE(Settings::Bool("strict"));
}

TEST_F(StorageSettingsTest, DamagedOrMissingOverridesKeepTheDefaults) {
    // This text breaks off and does not parse; the "[1,2]" below does parse but is no object, and
    // gets a message of its own.
    Files::WriteText(Folders::Config() / "settings.json", "[1,2");
    Settings::Load();
    EXPECT_EQ(Settings::String("demoClassCode"), "DEMO");
    EXPECT_EQ(world.CountLog(LogType::Error, "settings.json: the text is not JSON"), 1);
    Files::WriteText(Folders::Config() / "settings.json", "[1,2]");
    Settings::Load();
    EXPECT_EQ(world.CountLog(LogType::Error, "not a JSON object"), 1);

    // A named file that does not exist is a warning, not an error, and the defaults stay.
    Settings::Load(world.TempFolder() / "absent.json");
    EXPECT_EQ(Settings::String("demoClassCode"), "DEMO");
    EXPECT_EQ(world.CountLog(LogType::Warning, "absent.json"), 1);
}

TEST_F(StorageSettingsTest, AWronglyTypedOverrideNamesTheKeyAndTheKindItNeeds) {
    // An override is held to the kind of its default: the text "30" cannot replace the number 20,
    // nor 7 the text "Start". The refusal is per key, so the host next to the bad timeout is still
    // taken. Null is accepted over a text, and "extra" has no default to be compared with.
    Files::WriteText(Folders::Config() / "settings.json",
                     R"({"service":{"timeout":"30","host":"https://real"},"startScene":7,"demoClassCode":null,"extra":[1]})");
    Settings::Load();
    EXPECT_EQ(Settings::Value("service")["timeout"], 20);
    EXPECT_EQ(Settings::Value("service")["host"], "https://real");
    EXPECT_EQ(Settings::String("startScene"), "Start");
    EXPECT_TRUE(Settings::Value("demoClassCode").is_null());
    EXPECT_TRUE(Settings::Value("extra").is_array());
    // A nested key is named by its dotted path, so the bad line can be found in the file.
    EXPECT_EQ(world.CountLog(LogType::Error, "\"service.timeout\" must be a whole number, not a text"), 1);
    EXPECT_EQ(world.CountLog(LogType::Error, "\"startScene\" must be a text, not a whole number"), 1);
}

} // namespace
