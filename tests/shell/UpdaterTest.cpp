// The release check against the fake cloud service's "/clients", and the store page it opens.
#include "ShellFixture.h"

#include "shell/updates/Updater.h"

#include "support/FakeCloud.h"

using testing_support::FakeCloud;
using testing_support::TestWorld;

namespace {

// Checks how an Updater turns the service's client list into events: it takes the first entry of
// its own package and raises a major or a patch event when that version is newer than the running
// one. Check() makes a whole run against a fake service and returns the versions raised as a
// Raised. Updaters share the static hasChecked flag, so only the first in a world sends a request.
// A new TestWorld starts with the check still to be done, so each table row gets its own.
struct Raised {
    std::vector<std::string> major, patch;
};

/// One process's check: a fresh world and service, the running version 1.2.3, the given release list.
Raised Check(TestWorld& world, const engine::Json& releases) {
    FakeCloud cloud;
    // The service address must be set before the Updater's first step, which starts the request.
    cloud.PointAppAtMe();
    cloud.SetReleaseVersions(releases);
    engine::Platform::SetFacts(TestFacts({}));
    Raised raised;
    for (int i = 0; i < 2; ++i) { // a second Updater in the same process checks nothing
        auto* u = world.Create("Updater")->AddComponent<Updater>();
        // The listeners refer to a local variable, so the routines have to end before this
        // function returns; the wait below sees to that.
        u->onNewMajorVersionFound.AddListener([&](const std::string& v) { raised.major.push_back(v); });
        u->onNewPatchVersionFound.AddListener([&](const std::string& v) { raised.patch.push_back(v); });
        world.Step();
        EXPECT_TRUE(world.StepUntil([&] { return world->Routines().Count() == 0; }));
    }
    // Two Updaters, one request: the second found the check already done.
    EXPECT_EQ(cloud.Requests("GET", "/clients").size(), 1u);
    return raised;
}

engine::Json Entry(const std::string& package, const std::string& version) {
    return {{"PackageName", package}, {"ReleaseVersionNumber", version}};
}

// A major event covers the first two numbers: both 2.0.0 and 1.3.0 raise it, while 1.2.5 differs
// in the third number only and raises a patch. The comparison stops at the first difference, so
// 1.1.9 is older than 1.2.3 although 9 is greater than 3.
TEST(Updater, ReleaseTableAgainstRunning123) {
    struct Case {
        const char* remote;
        bool major, patch;
    } cases[] = {{"1.3.0", true, false}, {"1.2.5", false, true}, {"1.2.3", false, false},
                 {"1.2.0", false, false}, {"1.1.9", false, false}, {"2.0.0", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        TestWorld world;
        // The other package comes first and has a higher version, so an Updater that ignored
        // package names would raise 9.9.9.
        const Raised r = Check(world, engine::Json::array({Entry("org.other.app", "9.9.9"), Entry("org.test.app", c.remote)}));
        EXPECT_EQ(r.major, c.major ? std::vector<std::string>{c.remote} : std::vector<std::string>{});
        EXPECT_EQ(r.patch, c.patch ? std::vector<std::string>{c.remote} : std::vector<std::string>{});
    }
}

TEST(Updater, TheFirstEntryOfThePackageDecides) {
    TestWorld world;
    // The second entry would be a major update, but it is never considered.
    const Raised r = Check(world, engine::Json::array({Entry("org.test.app", "1.2.4"), Entry("org.test.app", "3.0.0")}));
    EXPECT_EQ(r.patch, std::vector<std::string>{"1.2.4"});
    EXPECT_TRUE(r.major.empty());
}

TEST(Updater, NoEntryOrAnUnreadableVersionEndsTheCheckWithALogLine) {
    {
        TestWorld world;
        const Raised r = Check(world, engine::Json::array({Entry("org.other.app", "2.0.0")}));
        EXPECT_TRUE(r.major.empty() && r.patch.empty());
        EXPECT_EQ(world.CountLog(engine::LogType::Error, "can not get remote version number"), 1);
    }
    // A suffix, a word, a missing number and an empty text: none may count as a version, not even
    // the one that begins with "2.0.0".
    for (const char* remote : {"2.0.0-beta", "two", "1..2", ""}) {
        SCOPED_TRACE(remote);
        TestWorld world;
        const Raised r = Check(world, engine::Json::array({Entry("org.test.app", remote)}));
        EXPECT_TRUE(r.major.empty() && r.patch.empty());
        // The two counts are added because either line may end the check; exactly one of them must
        // appear.
        EXPECT_EQ(world.CountLog(engine::LogType::Log, "cannot compare the versions") +
                      world.CountLog(engine::LogType::Error, "can not get remote version number"),
                  1);
    }
}

TEST(Updater, AnUnreachableServiceRaisesNothing) {
    TestWorld world;
    FakeCloud cloud;
    cloud.PointAppAtMe();
    cloud.SetRefusing(true);
    auto* u = world.Create("Updater")->AddComponent<Updater>();
    bool raised = false;
    u->onNewMajorVersionFound.AddListener([&] { raised = true; });
    world.Step();
    EXPECT_TRUE(world.StepUntil([&] { return world->Routines().Count() == 0; }));
    EXPECT_FALSE(raised);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "request update error: "), 1);
    // A failed request counts as the check too, so a later Updater won't ask again.
    EXPECT_TRUE(Updater::hasChecked);
}

TEST(Updater, GoToUpdateOpensTheStorePageFromTheSettings) {
    TestWorld world;
    engine::Platform::SetFacts(TestFacts({}));
    // Must be set before the component is created, or its start would begin a request.
    Updater::hasChecked = true; // no check in this test
    std::vector<std::vector<std::string>> opened;
    engine::Platform::SetLauncher([&](const engine::Platform::Launch& l) {
        opened.push_back(l.argv);
        return true;
    });
    auto* u = world.Create("Updater")->AddComponent<Updater>();
    // An empty address ends in a warning and starts nothing.
    SetSetting("store", "address", "");
    u->GoToUpdate();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "No store address"), 1);

    SetSetting("store", "address", "https://store.invalid/");
    u->GoToUpdate();
    ASSERT_EQ(opened.size(), 1u);
    // The address ends in a slash and the result has no double one; the id is the package name
    // from the platform facts. The link is passed as an argument of its own.
    EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://store.invalid/store/apps/details?id=org.test.app"}));
}

} // namespace
