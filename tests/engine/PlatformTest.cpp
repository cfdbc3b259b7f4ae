// Platform facts: the build's own facts, the device id, the browser and program starts, system information.
#include "engine/platform/Platform.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

using engine::Platform;
using testing_support::TestWorld;

// Checks what the build says about itself and what the platform layer does on the machine: facts
// that must agree with the manifest, a device id kept in a text file, web addresses handed to a
// browser command, and programs started without a shell. The browser test swaps the launcher for a
// recorder, so no browser opens. The system information test passes in its own source texts, so
// the exact values it expects do not depend on the machine.
TEST(BuildFacts, VersionCommitBranchAndManifestAgree) {
    EXPECT_TRUE(std::regex_match(std::string(engine::BuildFacts::Version()), std::regex(R"(\d+\.\d+\.\d+)")));
    const std::string commit(engine::BuildFacts::Commit());
    EXPECT_TRUE(commit == "unknown" || std::regex_match(commit, std::regex("[0-9a-f]{40}"))) << commit;
    EXPECT_FALSE(engine::BuildFacts::Branch().empty());
    const auto manifest = nlohmann::json::parse(engine::BuildFacts::Manifest());
    EXPECT_EQ(manifest.at("scmCommitId"), commit);
    EXPECT_EQ(manifest.at("scmBranch"), std::string(engine::BuildFacts::Branch()));
    EXPECT_EQ(manifest.at("bundleId"), std::string(engine::BuildFacts::PackageIdentifier()));
    const auto facts = engine::PlatformFacts::BuiltIn();
    EXPECT_EQ(facts.versionCode, -1);
    EXPECT_NE(facts.externalStorageState, "mounted");
    EXPECT_EQ(facts.developerBuild, engine::BuildFacts::kDeveloperBuild);
}

TEST(DeviceId, MadeOnceKeptAndADamagedOneReplaced) {
    TestWorld world;
    const std::string id = Platform::DeviceId();
    // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b. With its hyphens it has 36 characters, the length checked below.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(Platform::DeviceId(), id);
    const auto file = engine::Folders::PersistentData() / "DeviceId.txt";
    EXPECT_EQ(engine::Files::ReadText(file).value_or(""), id);

    // The id was already served in this run, so DeviceId must notice the changed file and not
    // answer from memory alone.
    ASSERT_TRUE(engine::Files::WriteText(file, "not-an-id"));
    const std::string replaced = Platform::DeviceId();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_EQ(Platform::DeviceId(), replaced);
}

TEST(OpenUrl, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    TestWorld world;
    std::vector<Platform::Launch> launched;
    Platform::SetLauncher([&](const Platform::Launch& l) {
        launched.push_back(l);
        return true;
    });
    EXPECT_TRUE(Platform::OpenUrl("https://store.invalid/store/apps/details?id=a;b"));
    ASSERT_EQ(launched.size(), 1u);
    // The command is a bare name, so it has to be looked up on the search path.
    EXPECT_TRUE(launched[0].searchPath);
    EXPECT_EQ(launched[0].argv, (std::vector<std::string>{"xdg-open", "https://store.invalid/store/apps/details?id=a;b"}));

    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a b.invalid/", "--help",
                                "https://", "", "https://x.invalid/\n--new"})
        EXPECT_FALSE(Platform::OpenUrl(refused)) << refused;
    // The count is still one, so a refused address never got as far as the launcher.
    EXPECT_EQ(launched.size(), 1u);
}

TEST(StartProgram, RunsWithoutAShellInItsFolder) {
    TestWorld world;
    const auto folder = world.TempFolder();
    // One argument holding shell syntax stays one file name.
    ASSERT_TRUE(Platform::StartProgram("/usr/bin/touch", {"a; touch b"}, folder));
    // The started program runs on its own, so its file may appear only some time after
    // StartProgram has returned.
    EXPECT_TRUE(world.StepUntil([&] { return std::filesystem::exists(folder / "a; touch b"); }));
    // A shell would have split the argument at the semicolon and made a file b.
    EXPECT_FALSE(std::filesystem::exists(folder / "b"));
    EXPECT_FALSE(Platform::StartProgram(folder / "missing-program"));
}

TEST(SystemInfo, NamedPropertiesFromTheSystemsFiles) {
    engine::SystemSources s;
    s.sysname = "Linux";
    s.release = "6.1.0";
    s.machine = "x86_64";
    s.productName = "Tablet 7\n";
    // The size is reported in units of 1024 kB: 8048640 / 1024 = 7860.
    s.meminfo = "MemTotal:        8048640 kB\nMemFree:  100 kB\n";
    s.cpuinfo = "processor\t: 0\nmodel name\t: Test CPU @ 1.0GHz\n\nprocessor\t: 1\nmodel name\t: Test CPU @ 1.0GHz\n";
    s.graphicsDevice = "llvmpipe";
    const auto info = Platform::SystemInfo(s);
    // Compared as a list, so the order counts too; the indexes 3 and 4 below rely on it.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"deviceModel", "Tablet 7"},          {"operatingSystem", "Linux 6.1.0 x86_64"},
        {"processorType", "Test CPU @ 1.0GHz"}, {"processorCount", "2"},
        {"systemMemorySize", "7860"},         {"graphicsDeviceName", "llvmpipe"}};
    EXPECT_EQ(info, expected);

    const auto empty = Platform::SystemInfo(engine::SystemSources{});
    // Without sources the count and the memory size stay in the list as "0".
    EXPECT_EQ(empty[3].second, "0");
    EXPECT_EQ(empty[4].second, "0");
    EXPECT_EQ(Platform::SystemInfo().size(), expected.size());
}
