// A stale artifact copy whose write is still queued is not replaced by the server's older record.
#include "ArtifactFixture.h"

#include "learning/service/CommunicationWriter.h"

using namespace artifact_tests;
using namespace ZestLib;

namespace {

using ArtifactQueuedWriteTest = ArtifactFixture;

TEST_F(ArtifactQueuedWriteTest, AStaleCopyWithItsWriteStillQueuedIsServedUntilTheWriteArrives) {
    cloud.SetArtifact(7, kHoney.ToString(), "1");
    LogIn(7);
    cloud.SetRefusing(true);
    Artifacts().Set(kHoney, "5"); // queued
    LogIn(8);
    LogIn(7); // the copy is stale now
    ASSERT_FALSE(Artifacts().GetCache(kHoney));

    // The server is back, the write not yet sent: the queued copy is the record, not the server's "1".
    cloud.SetRefusing(false);
    const std::size_t readsBefore = cloud.Requests("GET", "/artifact/" + kHoney.ToString()).size();
    auto pending = Get(kHoney);
    EXPECT_EQ(pending->successes, 1); // within the call
    EXPECT_EQ(pending->text, "5");
    EXPECT_EQ(cloud.Requests("GET", "/artifact/" + kHoney.ToString()).size(), readsBefore);

    // Once the write arrived, the server comes first again and its newer record wins.
    auto& writer = *Internal::CommunicationWriter::Instance();
    ASSERT_TRUE(tw.StepUntil([&] { return writer.Queue().IsEmpty() && !writer.IsWorkerRunning(); }, 30));
    EXPECT_EQ(cloud.Artifact(7, kHoney.ToString()), "5");
    cloud.SetArtifact(7, kHoney.ToString(), "9"); // written on another device
    auto online = Get(kHoney);
    Finish(online);
    EXPECT_EQ(online->text, "9");
    EXPECT_EQ(loadingStarted, loadingCompleted);
}

TEST_F(ArtifactQueuedWriteTest, AnotherStudentsQueuedWriteOfTheRecordDoesNotKeepAStaleCopy) {
    cloud.SetArtifact(7, kHoney.ToString(), "1");
    LogIn(7);
    Finish(Get(kHoney));
    LogIn(8);
    cloud.SetRefusing(true);
    Artifacts().Set(kHoney, "5"); // Ben's, queued
    cloud.SetArtifact(7, kHoney.ToString(), "9"); // Ana's, written on another device
    LogIn(7);
    cloud.SetRefusing(false);
    ASSERT_FALSE(Internal::CommunicationWriter::Instance()->Queue().IsEmpty()); // Ben's write

    auto read = Get(kHoney);
    Finish(read);
    EXPECT_EQ(read->text, "9");
}

} // namespace
