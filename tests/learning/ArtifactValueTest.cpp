// A typed value bound to an artifact: loads at login changes, stores on assignment, only the latest load counts.
#include "ArtifactFixture.h"

#include "engine/storage/Files.h"
#include "learning/service/ArtifactValue.h"

using namespace ZestLib;
using namespace artifact_tests;

namespace {

using ArtifactValueTest = ArtifactFixture;

TEST_F(ArtifactValueTest, LoadsAtEveryLoginChangeAndStoresEveryAssignment) {
    cloud.SetArtifact(7, kHoney.ToString(), "2.5");
    ArtifactValue<float> honey(kHoney);
    int received = 0;
    honey.AddOnDataReceived([&] { ++received; });
    EXPECT_FALSE(honey.IsDataReceieved());

    LogIn(7);
    ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
    EXPECT_EQ(honey.Value(), 2.5f);
    EXPECT_EQ(received, 1);

    honey.SetValue(0.1f);
    EXPECT_EQ(Artifacts().GetCache(kHoney), "0.1");
    ASSERT_TRUE(WaitForArtifactWrites(1));
    EXPECT_EQ(cloud.Writes(FakeWriteKind::Artifact).at(0).body, "0.1");

    int late = 0;
    honey.AddOnDataReceived([&] { ++late; });
    EXPECT_EQ(late, 1); // already received: called at once

    Sessions().ResetSession();
    EXPECT_FALSE(honey.IsDataReceieved());

    // A record that does not read as the type falls back to the default, with an error line.
    cloud.SetArtifact(8, kHoney.ToString(), "\"lots\"");
    LogIn(8);
    ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
    EXPECT_EQ(honey.Value(), 0.0f);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "does not read"), 1);
    EXPECT_EQ(received, 2);
}

TEST_F(ArtifactValueTest, ACachedRecordThatDoesNotReadIsSetAsideAndTakenAsNoRecord) {
    const auto folder = ArtifactCache::FolderFor(7);
    const auto name = ArtifactCache::FileName(kHoney, false);
    struct Case {
        const char* name;
        const char* text;
        const char* asideName;
    };
    const Case cases[] = {
        {"not JSON", "{2.5", ".unreadable"},
        {"wrong type", "\"lots\"", ".unreadable-1"}, // the earlier one stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tw.ClearLog();
        Sessions().ResetSession();
        cloud.SetArtifact(7, kHoney.ToString(), c.text); // also what a login's stale copy falls back to
        ArtifactValue<float> honey(kHoney);
        LogIn(7);
        ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
        EXPECT_TRUE(honey.IsReadSucceeded());
        EXPECT_EQ(honey.Value(), 0.0f);
        const auto aside = folder / (name + c.asideName);
        EXPECT_EQ(engine::Files::ReadText(aside), std::string(c.text));
        EXPECT_FALSE(Artifacts().GetCache(kHoney)) << "nothing cached is left to be read again";
        EXPECT_EQ(tw.CountLog(engine::LogType::Error, "set aside as " + aside.string()), 1);
        EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Failed to fetch artifact"), 0);
    }

    // Offline, the cached copy that does not read is set aside too, and the new value is cached afresh.
    Sessions().ResetSession();
    ArtifactCache(folder, 10000000, 1000000).SetText(kHoney, "[]");
    cloud.Fault("GET", "/artifact/" + kHoney.ToString(), FakeFault::HttpError(500, "down"), 1);
    ArtifactValue<float> honey(kHoney);
    LogIn(7);
    ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
    EXPECT_EQ(honey.Value(), 0.0f);
    EXPECT_EQ(engine::Files::ReadText(folder / (name + ".stale.unreadable")), std::string("[]"));
    honey.SetValue(1.5f);
    EXPECT_EQ(Artifacts().GetCache(kHoney), "1.5");
}

TEST_F(ArtifactValueTest, OnlyTheLatestLoadCountsAndAnAssignmentDuringALoadIsKept) {
    cloud.SetArtifact(7, kHoney.ToString(), "7");
    cloud.SetArtifact(8, kHoney.ToString(), "8");
    cloud.Fault("GET", "/artifact/" + kHoney.ToString(), FakeFault::Delay(0.3), 1);
    LogIn(7);
    ArtifactValue<float> honey(kHoney); // student 7's read is slow
    LogIn(8);
    ASSERT_TRUE(tw.StepUntil([&] { return cloud.Requests("GET", "/artifact/" + kHoney.ToString()).size() == 2; }));
    tw.StepUntil([] { return false; }, 0.6); // both replies are in
    EXPECT_TRUE(honey.IsDataReceieved());
    EXPECT_EQ(honey.Value(), 8.0f);

    cloud.Fault("GET", "/artifact/" + kHoney.ToString(), FakeFault::Delay(0.3), 1);
    LogIn(7);
    honey.SetValue(3);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "has not yet been initialized"), 1);
    ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
    EXPECT_EQ(honey.Value(), 3.0f);
    EXPECT_EQ(Artifacts().GetCache(kHoney), "3"); // the slower reply did not replace the written copy
}

TEST(ArtifactValueOrder, ALoginMarksTheCacheStaleBeforeTheValueLoads) {
    testing_support::TestWorld tw;
    testing_support::FakeCloud cloud;
    cloud.PointAppAtMe();
    ServiceManager::ReloadConfiguration();
    cloud.AddStudent({7, "Ana", "251"});
    ArtifactCache(ArtifactCache::FolderFor(7), 10000000, 1000000).SetText(kHoney, "1"); // from an earlier run
    cloud.SetArtifact(7, kHoney.ToString(), "2");

    ArtifactValue<float> honey(kHoney); // before any artifact manager exists
    auto session = std::make_shared<StudentSession>();
    session->Token = testing_support::FakeCloud::TokenOf(cloud.LoginStudent(7));
    session->StudentID = 7;
    session->Expiration = WireTime::Now() + std::chrono::minutes(60);
    StudentSessionManager::Instance()->SetFromSession(session);
    ASSERT_TRUE(tw.StepUntil([&] { return honey.IsDataReceieved(); }));
    EXPECT_EQ(honey.Value(), 2.0f);
}

} // namespace
